/*
 * Carries coded requests, queries and an image share over JNI to a Java activity, and brings its
 * text messages back. create resolves the method ids once; each later call gets the environment of
 * its own thread, converts the text, calls Java and turns a pending exception into error text. In
 * the other direction, registerNatives binds deliverToGame, which counts each message and hands it
 * to the main-thread dispatcher. Exceptions have to be cleared before further work, because JNI
 * allows very few calls while one is pending.
 */
#include "game/services/NativeActivityJni.h"

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

namespace {

// Atomic because Java may deliver on different threads. Relaxed order is enough, since the count
// does not guard other data.
std::atomic<uint64_t> delivered{0};

constexpr char16_t kReplacement = 0xFFFD;

// UTF-8 to UTF-16. Malformed, overlong and surrogate sequences become U+FFFD, one per bad byte run.
std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    // UTF-16 never needs more units than UTF-8 has bytes: sequences of one to three bytes give one
    // unit and four bytes give two.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            // Reached by a continuation byte without a lead (0x80 to 0xBF) and by 0xF8 to 0xFF,
            // which start no sequence.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Stops at the first byte that is not a continuation, leaving j there. For E4 B8 41 it
        // stops at 41, so one U+FFFD is written and 41 is then read as "A".
        for (; j < s.size() && j <= i + static_cast<size_t>(extra); ++j) {
            const auto cc = static_cast<unsigned char>(s[j]);
            if ((cc & 0xC0) != 0x80) break;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // The smallest code point that needs each number of extra bytes; a lower one is an
        // overlong form. C0 80 decodes to 0, below 0x80, and becomes one U+FFFD. Index 0 is not
        // reached, as single bytes were handled above.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        const bool complete = j == i + 1 + static_cast<size_t>(extra);
        if (!complete || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            i = complete ? j : std::max(j, i + 1);
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves. U+1F600 leaves
            // 0xF600, whose upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give
            // DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i = j;
    }
    return out;
}

// Chooses one to four bytes by the size of cp; U+20AC becomes E2 82 AC. It does not check for
// surrogates, so the caller has to replace unpaired ones first.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A Java string as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(JNIEnv* env, jstring s) {
    std::string out;
    if (!s) return out;
    const jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) return out;
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        uint32_t c = chars[i];
        // A high surrogate joins only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. The bound on i + 1 keeps a high surrogate at the end from
        // reading past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(s, chars);
    return out;
}

// Clears a pending Java exception and describes it; false when there was none.
bool takeException(JNIEnv* env, std::string& error) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before the clear, which would lose it, and cleared before the calls
    // below, which are not allowed while it is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    // Stays as the description when toString cannot be found, raises or returns null.
    error = "Java exception";
    if (thrown) {
        jclass cls = env->GetObjectClass(thrown);
        jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (text) {
                error = toUtf8(env, text);
                env->DeleteLocalRef(text);
            }
        } else {
            // A failed method lookup raises an exception of its own, which must not be left for
            // the caller's next JNI call.
            env->ExceptionClear();
        }
        if (cls) env->DeleteLocalRef(cls);
        env->DeleteLocalRef(thrown);
    }
    return true;
}

// Called by Java on whatever thread it uses. The text is copied into a std::string here, because
// the message reference is valid only until this call returns.
void JNICALL deliverToGame(JNIEnv* env, jclass, jstring message) {
    // A null text is passed on as the empty one, so the receiver drops and counts it like any other
    // message that is not an envelope.
    std::string text = toUtf8(env, message);
    delivered.fetch_add(1, std::memory_order_relaxed);
    eng::MainThreadDispatcher::sendMessage(std::string(NativeActivity::kReceiverObject),
                                           std::string(NativeActivity::kReceiverMethod), std::move(text));
}

// Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which encodes characters
// above U+FFFF differently. The result is a local reference owned by the caller, or null on
// failure.
jstring newString(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = toUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

// Local references made inside one call, released when it returns, so a thread that stays attached
// never piles them up.
class LocalRefs {
  public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
        for (jobject o : refs_)
            if (o) env_->DeleteLocalRef(o);
    }
    // A copy would release the same references a second time.
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    // Returns its argument unchanged, null included, so a JNI call can be wrapped in place and its
    // result tested afterwards.
    template <class T>
    T keep(T o) {
        refs_.push_back(o);
        return o;
    }

  private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

// Detaches a thread this code attached when the thread ends.
struct AttachedThread {
    // Stays null on threads that were already attached, such as Java's own, so they are not
    // detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread, so its destructor runs as that thread ends. Android aborts a native thread that
// exits while still attached.
thread_local AttachedThread attached;

}  // namespace

NativeActivityJni::NativeActivityJni(JavaVM* vm, jobject activity)
    : vm_(vm),
      activity_(activity),
      queries_{{{kGetVideoFlag, 'Z'},
                {kGetIntersFlag, 'Z'},
                {kGetBigNativeFlag, 'Z'},
                {kGetNativeIntersFlag, 'Z'},
                {kGetHiddenVideoFlag, 'Z'},
                {kIsSupportExit, 'Z'},
                {kGetCustomSwitch, 'Z'},
                {kRequestChannelValue, 'I'}}} {}

std::shared_ptr<NativeActivityJni> NativeActivityJni::create(JavaVM* vm, jobject activity,
                                                             std::string& error) {
    if (!vm || !activity) {
        error = "no Java VM or activity";
        return nullptr;
    }
    // Starts with a null activity, so an early return does not make the destructor delete the
    // caller's reference.
    std::shared_ptr<NativeActivityJni> self(new NativeActivityJni(vm, nullptr));
    JNIEnv* e = self->env(error);
    if (!e) return nullptr;
    // The caller's reference may be local, valid only in its thread and native call. The global
    // one works on every thread and also keeps the class loaded, on which the stored method ids
    // depend.
    self->activity_ = e->NewGlobalRef(activity);
    jclass cls = e->GetObjectClass(activity);
    // The one required method: without it create fails, while a missing query is only recorded.
    self->receive_ = e->GetMethodID(cls, "ReciveMessageFromGame", "(ILjava/lang/String;)V");
    if (!self->receive_) {
        if (!takeException(e, error)) error = "no ReciveMessageFromGame(int, String)";
        e->DeleteLocalRef(cls);
        return nullptr;
    }
    std::string missing;
    for (Query& q : self->queries_) {
        const std::string name(q.name);
        // Builds the descriptor of a method without arguments, "()Z" or "()I".
        const char signature[] = {'(', ')', q.returnType, '\0'};
        q.id = e->GetMethodID(cls, name.c_str(), signature);
        std::string ignored;
        // takeException is needed even though its text is dropped: a failed lookup leaves an
        // exception that would spoil the next GetMethodID. The names are joined as "getVideoFlag,
        // isSupportExit".
        if (!q.id && takeException(e, ignored)) missing += (missing.empty() ? "" : ", ") + name;
    }
    // Those queries answer neutrally when asked; the activity serves everything else.
    if (!missing.empty()) QC_LOG_WARN("The native activity lacks the queries {}", missing);
    e->DeleteLocalRef(cls);
    return self;
}

bool NativeActivityJni::registerNatives(JNIEnv* env, jclass bridgeClass, std::string& error) {
    if (!env || !bridgeClass) {
        error = "no environment or class";
        return false;
    }
    // The casts let the table fit a jni.h that declares these fields as plain char*. The signature
    // has to agree with deliverToGame's parameters, since the function pointer is passed untyped.
    const JNINativeMethod methods[] = {{const_cast<char*>(kDeliverMethod),
                                        const_cast<char*>(kDeliverSignature),
                                        reinterpret_cast<void*>(&deliverToGame)}};
    if (env->RegisterNatives(bridgeClass, methods, 1) != JNI_OK) {
        if (!takeException(env, error)) error = "RegisterNatives failed";
        return false;
    }
    return true;
}

NativeActivityJni::~NativeActivityJni() {
    // Only from a thread that is attached already: attaching while the process winds down could
    // outlive the VM.
    JNIEnv* e = nullptr;
    // activity_ is still null if create failed before making the global reference, and then there
    // is nothing to release.
    if (activity_ && vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK)
        e->DeleteGlobalRef(activity_);
}

uint64_t NativeActivityJni::deliveredCount() {
    return delivered.load(std::memory_order_relaxed);
}

// An environment belongs to one thread, so it is fetched for each call and not stored. A detached
// thread is attached and noted in the thread-local record, which detaches it when the thread ends.
JNIEnv* NativeActivityJni::env(std::string& error) const {
    JNIEnv* e = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (got == JNI_OK) return e;
    if (got == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) == JNI_OK) {
        attached.vm = vm_;
        return e;
    }
    error = "cannot attach this thread to the Java VM";
    return nullptr;
}

const NativeActivityJni::Query* NativeActivityJni::findQuery(std::string_view method, char returnType,
                                                             std::string& error) const {
    for (const Query& q : queries_) {
        if (q.name != method) continue;
        // A known name with the wrong type or no method id ends in the same error as an unknown
        // name. Asking queryInt for "getVideoFlag" fails here, so a boolean method is never called
        // through CallIntMethod.
        if (q.returnType != returnType || !q.id) break;
        return &q;
    }
    error = "the activity has no query " + std::string(method);
    return nullptr;
}

// Success means that the Java method returned without raising; an answer comes later through
// deliverToGame.
bool NativeActivityJni::ReciveMessageFromGame(int32_t code, const std::string& msg, std::string& error) {
    JNIEnv* e = env(error);
    if (!e) return false;
    const std::u16string utf16 = toUtf16(msg);
    jstring text =
        e->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!text) {
        if (!takeException(e, error)) error = "cannot make the Java text";
        return false;
    }
    e->CallVoidMethod(activity_, receive_, static_cast<jint>(code), text);
    // Released at once, as an attached native thread has no return to Java that would free it.
    // DeleteLocalRef is allowed while an exception is pending, so it may come before the check.
    e->DeleteLocalRef(text);
    return !takeException(e, error);
}

bool NativeActivityJni::queryBool(std::string_view method, bool& out, std::string& error) {
    const Query* q = findQuery(method, 'Z', error);
    // env is skipped after a failed lookup, so the lookup's error text is kept.
    JNIEnv* e = q ? env(error) : nullptr;
    if (!e) return false;
    const jboolean value = e->CallBooleanMethod(activity_, q->id);
    // Checked before value is used, because the result means nothing after an exception. On
    // failure out keeps the caller's value.
    if (takeException(e, error)) return false;
    out = value == JNI_TRUE;
    return true;
}

bool NativeActivityJni::queryInt(std::string_view method, int32_t& out, std::string& error) {
    const Query* q = findQuery(method, 'I', error);
    JNIEnv* e = q ? env(error) : nullptr;
    if (!e) return false;
    const jint value = e->CallIntMethod(activity_, q->id);
    if (takeException(e, error)) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Builds a send intent with the image at path and the text, wraps it in a chooser with the title
// and starts that from the activity. Classes, members and constants are all resolved before the
// first object is made, so a missing one ends the share before anything is shown.
bool NativeActivityJni::shareImage(const std::string& path, const std::string& text, const std::string& title,
                                   std::string& error) {
    JNIEnv* e = env(error);
    if (!e) return false;
    LocalRefs refs(e);
    // Every step can raise (a missing class or member is a NoSuchMethodError); the first that does
    // ends the share with its message.
    const auto failed = [&](const char* step) {
        if (!takeException(e, error)) error = std::string(step) + " failed";
        return false;
    };
    constexpr const char* kIntentType = "Landroid/content/Intent;";
    jclass intentClass = refs.keep(e->FindClass("android/content/Intent"));
    if (!intentClass) return failed("android.content.Intent");
    jclass uriClass = refs.keep(e->FindClass("android/net/Uri"));
    if (!uriClass) return failed("android.net.Uri");
    // Reads a static String field of Intent; null means that the field is missing, with its
    // exception still pending for failed to collect.
    const auto constant = [&](const char* name) -> jstring {
        jfieldID id = e->GetStaticFieldID(intentClass, name, "Ljava/lang/String;");
        return id ? refs.keep(static_cast<jstring>(e->GetStaticObjectField(intentClass, id))) : nullptr;
    };
    // Each lookup runs only if the one before it succeeded, because none may run with an exception
    // pending. A failure passes null down the chain, so testing parse at the end covers them all.
    jmethodID ctor = e->GetMethodID(intentClass, "<init>", "()V");
    jmethodID setAction =
        ctor ? e->GetMethodID(intentClass, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;")
             : nullptr;
    // putExtra is overloaded, and the signature chooses the version: this one takes the image's
    // Uri, the next one the text.
    jmethodID putParcelable =
        setAction ? e->GetMethodID(intentClass, "putExtra",
                                   "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;")
                  : nullptr;
    jmethodID putString =
        putParcelable ? e->GetMethodID(intentClass, "putExtra",
                                       "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;")
                      : nullptr;
    jmethodID setType =
        putString ? e->GetMethodID(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;")
                  : nullptr;
    jmethodID createChooser =
        setType ? e->GetStaticMethodID(
                      intentClass, "createChooser",
                      "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;")
                : nullptr;
    jmethodID parse = createChooser
                          ? e->GetStaticMethodID(uriClass, "parse", "(Ljava/lang/String;)Landroid/net/Uri;")
                          : nullptr;
    if (!parse) return failed("looking up the intent's members");
    // Uses the activity's actual class; the lookup also finds a startActivity inherited from a
    // base class.
    jclass activityClass = refs.keep(e->GetObjectClass(activity_));
    const std::string startSignature = std::string("(") + kIntentType + ")V";
    jmethodID startActivity = e->GetMethodID(activityClass, "startActivity", startSignature.c_str());
    if (!startActivity) return failed("startActivity");

    jstring actionSend = constant("ACTION_SEND");
    // Chained like the lookups above, so extraText is set only if all three constants were read.
    jstring extraStream = actionSend ? constant("EXTRA_STREAM") : nullptr;
    jstring extraText = extraStream ? constant("EXTRA_TEXT") : nullptr;
    if (!extraText) return failed("the intent's constants");

    jstring uriText = refs.keep(newString(e, "file://" + path));
    jstring imageType = uriText ? refs.keep(newString(e, "image/png")) : nullptr;
    jstring shareText = imageType ? refs.keep(newString(e, text)) : nullptr;
    // The last link of the same kind of chain: a null here stands for a failure in any of the four
    // texts.
    jstring chooserTitle = shareText ? refs.keep(newString(e, title)) : nullptr;
    if (!chooserTitle) return failed("making the texts");

    jobject intent = refs.keep(e->NewObject(intentClass, ctor));
    if (!intent) return failed("new Intent");
    // The intent's setters return a reference to the intent, so even these unused results are kept
    // for release.
    refs.keep(e->CallObjectMethod(intent, setAction, actionSend));
    if (e->ExceptionCheck()) return failed("setAction");
    jobject uri = refs.keep(e->CallStaticObjectMethod(uriClass, parse, uriText));
    // A null result without an exception also counts as a failure; failed then reports "Uri.parse
    // failed".
    if (e->ExceptionCheck() || !uri) return failed("Uri.parse");
    refs.keep(e->CallObjectMethod(intent, putParcelable, extraStream, uri));
    if (e->ExceptionCheck()) return failed("putExtra(EXTRA_STREAM)");
    refs.keep(e->CallObjectMethod(intent, setType, imageType));
    if (e->ExceptionCheck()) return failed("setType");
    refs.keep(e->CallObjectMethod(intent, putString, extraText, shareText));
    if (e->ExceptionCheck()) return failed("putExtra(EXTRA_TEXT)");
    jobject chooser = refs.keep(e->CallStaticObjectMethod(intentClass, createChooser, intent, chooserTitle));
    if (e->ExceptionCheck() || !chooser) return failed("createChooser");
    e->CallVoidMethod(activity_, startActivity, chooser);
    // True means that startActivity returned without raising, not that the user picked an app or
    // finished sharing.
    return !takeException(e, error);
}

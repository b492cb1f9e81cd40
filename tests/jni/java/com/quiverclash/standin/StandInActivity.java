package com.quiverclash.standin;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Stands in for the game's Android activity with its channel SDK layer: takes the coded requests,
 * answers the queries at once and sends its results back the way the SDK does, from a thread of its
 * own, as {"type": code, "msg": text} envelopes.
 */
public final class StandInActivity {
    // Request codes the game sends.
    static final int LOGIN = 1, PAY = 2, SHOW_INTER_VIDEO = 3, SHOW_REWARDED_VIDEO = 5, PAY_OK = 7,
            SET_GAME_ARCHIVE = 25, GET_GAME_ARCHIVE = 26, SHOW_HIDDEN_VIDEO = 32;
    // Codes that only exist for the test: echo the text back as it came, and raise.
    public static final int ECHO = 900, RAISE = 901;

    // Result codes it answers with.
    static final int LOGIN_SUCCESS = 2, LOGIN_FAIL = 3, PAY_RESULT = 5, ON_RESULT = 7, GET_GAME_ARCHIVE_RESULT = 12;

    public static native void deliverToGame(String message);

    public volatile boolean videoFlag = true;
    public volatile boolean intersFlag = false;
    public volatile boolean loginSucceeds = true;
    public volatile String videoOutcome = "1";
    public volatile int channelValue = 7;

    private final List<String> received = new ArrayList<>();
    private final List<String> started = new ArrayList<>();
    private final Map<String, String> archives = new HashMap<>();
    private int orders = 0;
    private final ExecutorService sdkThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "stand-in-sdk");
        t.setDaemon(true);
        return t;
    });

    public synchronized void ReciveMessageFromGame(int code, String msg) {
        received.add(code + ":" + msg);
        switch (code) {
            case LOGIN:
                answer(loginSucceeds ? LOGIN_SUCCESS : LOGIN_FAIL, "");
                break;
            case PAY: {
                String productId = member(msg, "ProductId");
                orders++;
                answer(PAY_RESULT, "{\"payResult\":0,\"productId\":" + quote(productId) + ",\"orderId\":"
                        + quote("standin-" + orders) + "}");
                break;
            }
            case SHOW_REWARDED_VIDEO:
            case SHOW_HIDDEN_VIDEO:
                answer(ON_RESULT, videoOutcome);
                break;
            case SHOW_INTER_VIDEO:
                answer(ON_RESULT, "106");
                break;
            case SET_GAME_ARCHIVE: {
                int cut = msg.indexOf('_');
                if (cut > 0) archives.put(msg.substring(0, cut), msg.substring(cut + 1));
                break;
            }
            case GET_GAME_ARCHIVE: {
                String data = archives.getOrDefault(msg, "");
                answer(GET_GAME_ARCHIVE_RESULT, "{\"gameArchive\":" + quote(data) + "}");
                break;
            }
            case ECHO: {
                final String text = msg;
                sdkThread.execute(() -> deliverToGame(text));
                break;
            }
            case RAISE:
                throw new IllegalStateException("stand-in refuses code " + code);
            default:
                break;
        }
    }

    /** What the game sent, as "code:msg", oldest first. */
    public synchronized String[] received() {
        return received.toArray(new String[0]);
    }

    /** Activity.startActivity: the intents started, as text, oldest first. */
    public synchronized void startActivity(android.content.Intent intent) {
        started.add(String.valueOf(intent));
    }

    public synchronized String[] started() {
        return started.toArray(new String[0]);
    }

    public boolean getVideoFlag() { return videoFlag; }
    public boolean getIntersFlag() { return intersFlag; }
    public boolean getBigNativeFlag() { return false; }
    public boolean getNativeIntersFlag() { return false; }
    public boolean getHiddenVideoFlag() { return videoFlag; }
    public boolean isSupportExit() { return true; }
    public boolean getCustomSwitch() { throw new UnsupportedOperationException("no custom switch"); }
    public int requestChannelValue() { return channelValue; }

    private void answer(int type, String msg) {
        final String envelope = "{\"type\":" + type + ",\"msg\":" + quote(msg) + "}";
        sdkThread.execute(() -> deliverToGame(envelope));
    }

    private static String member(String json, String name) {
        Matcher m = Pattern.compile("\"" + Pattern.quote(name) + "\":\"((?:[^\"\\\\]|\\\\.)*)\"").matcher(json);
        return m.find() ? m.group(1).replace("\\\"", "\"").replace("\\\\", "\\") : "";
    }

    private static String quote(String s) {
        StringBuilder b = new StringBuilder("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            switch (c) {
                case '"': b.append("\\\""); break;
                case '\\': b.append("\\\\"); break;
                default:
                    if (c < 0x20) b.append(String.format("\\u%04x", (int) c));
                    else b.append(c);
            }
        }
        return b.append('"').toString();
    }
}

package android.net;

import android.os.Parcelable;

/** Android's Uri as far as the share intent uses it: parsed from text, read back as text. */
public abstract class Uri implements Parcelable {
    public static Uri parse(String uriString) {
        final String text = uriString;
        return new Uri() {
            @Override
            public String toString() {
                return text;
            }
        };
    }
}

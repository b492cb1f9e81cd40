package android.os;

/** The part of Android's Parcelable the share intent's stream extra needs. */
public interface Parcelable {}

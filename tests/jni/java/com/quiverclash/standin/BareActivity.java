package com.quiverclash.standin;

/** An activity that takes requests and nothing else: no queries, no startActivity. */
public final class BareActivity {
    public void ReciveMessageFromGame(int code, String msg) {}
}

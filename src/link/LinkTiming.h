#pragma once

// Every time limit of the link in one record, so that tests can shorten them all at once.
namespace comms {

struct LinkTiming {
    int burstPauseMs = 300;        // pause before each address burst
    int serialAnswerMs = 5000;     // ACK after a burst or message, ENQ after EOT, a frame after ACK/NAK
    int drainLimitMs = 30000;      // serial output that never drains (the line is dead)
    int tcpConnectMs = 10000;      // socket reaches the connected state
    int httpReplyMs = 800000;      // an HTTP reply line
    int mwsFrameMs = 20000;        // a socket-protocol frame
    int mwsSendCompleteMs = 30000; // the socket reports everything sent
    int socketClosePauseMs = 1000; // the pause of closeMWSSocket
    int pollMs = 10;               // how often a wait looks again when nothing wakes it
    int rjeRetryPauseMs = 1000;    // after a report job the register did not accept
    int statusPollPauseMs = 500;   // after an on-line status poll without the report done
    int keyboardCopyPauseMs = 1000; // after the keyboard names and key sizes of a keyboard copy
};

LinkTiming& linkTiming(); // the one record in force

// Replaces the timing record while it lives (tests shorten the limits).
class ScopedLinkTiming {
public:
    explicit ScopedLinkTiming(const LinkTiming& t);
    ~ScopedLinkTiming();
    ScopedLinkTiming(const ScopedLinkTiming&) = delete;
    ScopedLinkTiming& operator=(const ScopedLinkTiming&) = delete;

private:
    LinkTiming saved;
};

} // namespace comms

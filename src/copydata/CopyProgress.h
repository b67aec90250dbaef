#pragma once

#include <QString>

// What the copy operations show while they work: the copy form's progress bar and status line. The
// form implements it; tests and callers without a form pass the quiet one.
namespace copydata {

class CopyProgress {
public:
    virtual ~CopyProgress() = default;
    // A table with rows begins: bar from 0 to rows, the status line showing `status`.
    virtual void start(int rows, const QString& status) = 0;
    // Rows copied so far; the form lets window events through here.
    virtual void step(int rowsCopied) = 0;
    virtual void clearStatus() = 0;
    // The run has ended: the bar back to 0.
    virtual void reset() = 0;
};

class QuietProgress : public CopyProgress {
public:
    void start(int, const QString&) override {}
    void step(int) override {}
    void clearStatus() override {}
    void reset() override {}
};

} // namespace copydata

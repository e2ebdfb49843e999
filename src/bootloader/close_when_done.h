#pragma once

#include <QString>

class QCloseEvent;
class QWidget;

namespace weaver::boot {

// Keeps an updater window open while it works on the device: closing it then would stop the
// worker in the middle of a write and leave the device half-written. A close asked for meanwhile
// is refused, said in the window's title, and carried out once the work has ended. Window's
// thread only.
class CloseWhenDone {
public:
    explicit CloseWhenDone(QWidget& window) : window_(window) {}
    CloseWhenDone(const CloseWhenDone&) = delete;
    CloseWhenDone& operator=(const CloseWhenDone&) = delete;

    // Work on the device, for the time of a scope; scopes may nest.
    class Scope {
    public:
        explicit Scope(CloseWhenDone& guard) : guard_(guard) { ++guard_.depth_; }
        ~Scope() { guard_.leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CloseWhenDone& guard_;
    };

    bool working() const { return depth_ > 0; }
    bool closeAsked() const { return closeAsked_; }

    // From the window's closeEvent: ignores the event while working (and says so), accepts it
    // otherwise.
    void closeEvent(QCloseEvent& event);

private:
    void leave();

    QWidget& window_;
    int depth_ = 0;
    bool closeAsked_ = false;
    QString title_;
};

}  // namespace weaver::boot

// One running copy of the program per system root: a lock that dies with the process, and a
// local socket through which a starting copy asks the running one to come to the front.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <memory>

#include "platform/instance_lock.h"

namespace ui {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { First, SecondCopy, Failed };

    // Takes the lock. SecondCopy: another copy holds it and has been asked to come forward;
    // Failed: the lock could not be tried (error() says why).
    static std::unique_ptr<SingleInstance> claim(Outcome& outcome, QString& error);

    // The running copy's socket name for this system root.
    static QString ServerName();

  signals:
    // A second copy was started: the running copy's active form should come to the front.
    void comeForward();

  private:
    SingleInstance() = default;
    plat::InstanceLock lock_;
    QLocalServer server_;
};

}  // namespace ui

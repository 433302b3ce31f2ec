#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace app_test {

// Sets or clears an environment variable for one test and restores it after.
class EnvGuard {
public:
    EnvGuard(const char *name, const QByteArray &value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

} // namespace app_test

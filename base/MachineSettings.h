#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace vormica::base {

// The machine-wide settings: an INI file, group "CurrentVersion", with the
// values "InstallPath", "LangCode" and "MyVMSPath". The program only reads it,
// and reads it afresh at every call, so an edit takes effect without a restart.
// Anything missing, unreadable, too long or of the wrong kind is absent; no
// message is ever shown for it.
class MachineSettings {
public:
    // Where the file is looked for, first match wins:
    //  1. the file named by VORMICA_SETTINGS_FILE when that variable is set and
    //     not empty (tests, portable use); if that file is missing the values are
    //     absent, nothing else is searched;
    //  2. brevant-duzev/vormica.ini in each folder of XDG_CONFIG_DIRS (default
    //     /etc/xdg), so the administrator's copy wins;
    //  3. <executable folder>/../etc/brevant-duzev/vormica.ini, which an
    //     installed copy (or a build tree) can carry beside its binary.
    MachineSettings() = default;
    // Reads the given file only.
    explicit MachineSettings(QString filePath);

    std::optional<QString> InstallPath() const;
    std::optional<QString> MyVMSPath() const;
    std::optional<uint32_t> LangCode() const;

    // The file that would be read now; empty when none is found.
    QString FilePath() const;
    static QString LocateFile();

    // Longest path value accepted: 520 bytes of UTF-16 with the terminator.
    static constexpr qsizetype kMaxPathLength = 259;
    // "LangCode" as text: decimal or 0x-hexadecimal, 0 to 0xFFFFFFFF.
    static std::optional<uint32_t> ParseLangCode(const QString &text);

private:
    std::optional<QString> ReadText(const QString &name) const;
    std::optional<QString> ReadPath(const QString &name) const;

    QString fixedPath_;
};

} // namespace vormica::base

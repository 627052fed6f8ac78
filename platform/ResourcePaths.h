#pragma once
// Where the programs find their shipped data and keep their per-user files.
//
// Shipped read-only data (texts, pictures, glyphs) lives in "share/logicrelay" beside
// the "bin" folder of the executable, in the build tree and in an installed prefix
// alike; LRT_RESOURCE_DIR overrides it. Files the programs write ("lastfile.dir",
// "lastfile.cpu", "curfile.ini") live in the per-user data folder, which plays the
// role of the installation directory of the Windows programs.
#include <QString>

namespace platform {

// Folder of shipped data, e.g. ".../share/logicrelay". Empty when none was found.
QString resourceDir();
// Sub-folder of the shipped data for one program ("selvan", "dorvik").
QString programResourceDir(const QString& program);
// Writable per-user data folder (created when missing).
QString userDataDir();
// The INI file that holds the programs' settings.
QString settingsFile();

} // namespace platform

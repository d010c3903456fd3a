// What the interactive program decides at start-up and in its main frame without any window: the profile
// file, the leftovers of unnamed models, the data folder, the model named on the command line, the icon of
// a message box, the program's icon files, the autosave period and the preferences with their defaults.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class kyHost;

// The application profile in the XDG layout: $XDG_CONFIG_HOME/ostrel/ostrel.conf, else ~/.config/ostrel/.
std::filesystem::path ProfileFilePath();

// Removes the report, units, log and rtf files of unnamed models numbered 1 to 99 from `folder`: exactly
// "_Unnamed<n>.htm", ".uni", ".log" and "_d.rtf", regular files only. Returns how many went.
int PurgeUnnamedLeftovers(const std::filesystem::path& folder);

// "Preferences"/"Data Folder"; when empty, the "examples" folder of the program's data; when that is
// no folder, the user's data folder.
std::string StartupDataFolder(kyHost& host);

// The folder a file dialog (Open, Save As, Import, Export) starts in: the folder of the model in front when it
// has a name and the folder is there, else the data folder.
std::string FileDialogFolder(const std::string& modelPath, const std::string& dataFolder);

// The model to open at start-up: the first argument that is not a word in brackets such as "/[file]";
// empty for a new model.
std::string StartupModelPath(const std::vector<std::string>& args);

// The program's icon in the sizes made at build time, smallest first: the PNGs of the hicolor theme beside the
// program (icons/hicolor/, the build tree), else in ../share/icons/hicolor/ (an install); none when neither
// holds any.
std::vector<std::filesystem::path> ProgramIconFiles(const std::filesystem::path& programFolder);

// Every message box without an icon that asks OK, OK/Cancel, Yes/No/Cancel or Yes/No gets the warning icon.
int MessageBoxIcon(int buttons, int icon);

// Milliseconds between backups for "Preferences"/"AutoSave" minutes; 0 for none. More than the
// Preferences dialog allows (200) is read as 200.
int AutoSavePeriodMs(int minutes);

// The solver's memory limit of the out-of-core mode, in megabytes: the one default of "OocMaxCore".
inline constexpr int kOocMaxCoreDefault = 2000;

// The values of "Preferences" that the main frame owns, with their defaults.
struct kyPreferences {
    std::string dataFolder;
    int autoSave = 0;
    int commandBarVisible = 1;
    int lockModel = 0;
    int externalViewer = 0;
    int rubberBanding = 1;
    int useTraditionalSelectionRectangle = 0;
    int spreadsheetAppendSave = 0;
    int saveDrawingGrid = 1;
    int fillMomentAndShearDiagrams = 1;
    double momentAndShearFillTransparency = 0.5;
    int showGridRowHeader = 1;
    int spreadRowHeight = 14;
    int spreadFontSize = 7;
    int animationFrames = 10;
    double animationDuration = 0.2;
    int oocMaxCore = kOocMaxCoreDefault;
    int solverCPUs = 1;
    std::string graphicsFontName = "Arial";
    int graphicsFontSize = 16;

    bool operator==(const kyPreferences&) const = default;
};

// Read with the defaults above ("SolverCPUs": the number of processors; "Data Folder": StartupDataFolder);
// written back as read, the reals with "%g".
kyPreferences ReadPreferences(kyHost& host);
void WritePreferences(kyHost& host, const kyPreferences& preferences);

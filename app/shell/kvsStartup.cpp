/*
 * Settles start-up and main-frame choices that need no window, working from the environment, the
 * file system and the profile reached through kyHost. The functions keep no state between calls
 * and mostly stand alone; ReadPreferences takes its data folder from StartupDataFolder, and
 * FileDialogFolder expects such a folder as its fallback. ReadPreferences and WritePreferences
 * form a pair that must use the same key names, or a setting would be saved under one name and
 * looked up under another.
 */
#include "app/shell/kvsStartup.h"

#include <cstdlib>
#include <thread>

#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

namespace {

constexpr int kMaxAutoSaveMinutes = 200;

// strtod leaves end at the start of the text when it finds no number, which tells "abc" or an
// empty text (both give def) from a real "0". Text after a number is ignored: "0.5x" gives 0.5.
double real_from_text(const std::string& text, double def)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? def : v;
}

} // namespace

std::filesystem::path ProfileFilePath()
{
    std::filesystem::path base;
    // A relative or empty XDG_CONFIG_HOME is passed over, as the XDG rules ask, and HOME is tried
    // next. Without a usable HOME the profile goes to the system's temporary folder. The path is
    // only put together here; no folder is created.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return base / "ostrel" / "ostrel.conf";
}

int PurgeUnnamedLeftovers(const std::filesystem::path& folder)
{
    int removed = 0;
    for (int i = 1; i <= 99; ++i) {
        // The last suffix has no leading dot because it extends the name itself: number 7 gives
        // "_Unnamed7_d.rtf". Trying fixed names instead of scanning the folder leaves files such
        // as "_Unnamed100.htm" alone.
        for (const char* ext : {".htm", ".uni", ".log", "_d.rtf"}) {
            const std::filesystem::path p = folder / kyFormat("_Unnamed%d%s", i, ext);
            // A folder or a FIFO of that name is the user's, not a leftover of ours.
            if (FileKindOf(p.string()) != kyFileKind::Regular)
                continue;
            // With an error code, a file that cannot be removed does not throw and end the loop;
            // it is just not counted.
            std::error_code ec;
            if (std::filesystem::remove(p, ec))
                ++removed;
        }
    }
    return removed;
}

std::string StartupDataFolder(kyHost& host)
{
    // A folder from the profile is returned without checking that it exists; only the examples
    // folder is tested.
    std::string folder = host.GetProfileString("Preferences", "Data Folder", "");
    if (!folder.empty())
        return folder;
    std::error_code ec;
    const std::filesystem::path examples = host.ProgramDataFolder() / "examples";
    if (std::filesystem::is_directory(examples, ec))
        return examples.string();
    return host.UserDataFolder().string();
}

std::vector<std::filesystem::path> ProgramIconFiles(const std::filesystem::path& programFolder)
{
    std::vector<std::filesystem::path> files;
    // The second place is the sibling of the program's folder: "/opt/x/bin" leads to
    // "/opt/x/share/icons/hicolor". The folder must come without a trailing slash, since
    // parent_path would then only strip the slash.
    for (const std::filesystem::path& theme :
         {programFolder / "icons" / "hicolor", programFolder.parent_path() / "share" / "icons" / "hicolor"}) {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path png = theme / folder / "apps" / "ostrel.png";
            if (IsRegularFile(png.string()))
                files.push_back(png);
        }
        // The two themes are not mixed: one icon found beside the program is enough to skip the
        // installed set, even if sizes are missing.
        if (!files.empty())
            break;
    }
    return files;
}

std::string FileDialogFolder(const std::string& modelPath, const std::string& dataFolder)
{
    if (modelPath.empty())
        return dataFolder;
    // A bare file name has an empty parent path, which is no directory, so it leads to the data
    // folder too.
    const std::filesystem::path folder = std::filesystem::path(modelPath).parent_path();
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) ? folder.string() : dataFolder;
}

std::string StartupModelPath(const std::vector<std::string>& args)
{
    // The length is tested first so that a[0] and a[1] exist. An absolute path such as "/home/m"
    // passes as a model because its second character is not a bracket. The program's own name must
    // not be among the arguments, as it would be taken for the model.
    for (const std::string& a : args)
        if (!(a.size() >= 3 && a[0] == '/' && a[1] == '[' && a.back() == ']'))
            return a;
    return {};
}

int MessageBoxIcon(int buttons, int icon)
{
    // A bit set within 0xF0 counts as an icon already chosen, and the value goes back unchanged.
    if ((icon & 0xF0) != 0)
        return icon;
    switch (buttons) {
    case kyMB_OK:
    case kyMB_OKCANCEL:
    case kyMB_YESNOCANCEL:
    case kyMB_YESNO:
        return icon | kyMB_ICONWARNING;
    default:
        return icon;
    }
}

int AutoSavePeriodMs(int minutes)
{
    if (minutes <= 0)
        return 0;
    // The limit is applied before multiplying: 5 gives 300000, and 500 gives 200 * 60000 =
    // 12000000. Unlimited, a value above 35791 minutes would overflow a 32-bit int.
    return (minutes > kMaxAutoSaveMinutes ? kMaxAutoSaveMinutes : minutes) * 60000;
}

kyPreferences ReadPreferences(kyHost& host)
{
    // The fields start with the defaults of the struct, and most reads below pass the field itself
    // as the default, so a missing key leaves it as it was.
    kyPreferences p;
    const char* const s = "Preferences";
    p.dataFolder = StartupDataFolder(host);
    p.autoSave = host.GetProfileInt(s, "AutoSave", p.autoSave);
    p.commandBarVisible = host.GetProfileInt(s, "CommandBarVisible", p.commandBarVisible);
    p.lockModel = host.GetProfileInt(s, "LockModel", p.lockModel);
    p.externalViewer = host.GetProfileInt(s, "ExternalViewer", p.externalViewer);
    p.rubberBanding = host.GetProfileInt(s, "RubberBanding", p.rubberBanding);
    p.useTraditionalSelectionRectangle =
        host.GetProfileInt(s, "UseTraditionalSelectionRectangle", p.useTraditionalSelectionRectangle);
    p.spreadsheetAppendSave = host.GetProfileInt(s, "SpreadsheetAppendSave", p.spreadsheetAppendSave);
    p.saveDrawingGrid = host.GetProfileInt(s, "SaveDrawingGrid", p.saveDrawingGrid);
    p.fillMomentAndShearDiagrams = host.GetProfileInt(s, "FillMomentAndShearDiagrams", p.fillMomentAndShearDiagrams);
    // The default is given twice for two cases: the text for a missing key, the number for a value
    // that does not start with a number.
    p.momentAndShearFillTransparency =
        real_from_text(host.GetProfileString(s, "MomentAndShearFillTransparency", "0.5"), 0.5);
    p.showGridRowHeader = host.GetProfileInt(s, "ShowGridRowHeader", p.showGridRowHeader);
    p.spreadRowHeight = host.GetProfileInt(s, "SpreadRowHeight", p.spreadRowHeight);
    p.spreadFontSize = host.GetProfileInt(s, "SpreadFontSize", p.spreadFontSize);
    p.animationFrames = host.GetProfileInt(s, "AnimationFrames", p.animationFrames);
    p.animationDuration = real_from_text(host.GetProfileString(s, "AnimationDuration", "0.2"), 0.2);
    p.oocMaxCore = host.GetProfileInt(s, "OocMaxCore", kOocMaxCoreDefault);
    // hardware_concurrency may return 0 when the count is unknown; the solver then gets one
    // processor.
    const unsigned cpus = std::thread::hardware_concurrency();
    p.solverCPUs = host.GetProfileInt(s, "SolverCPUs", cpus > 0 ? static_cast<int>(cpus) : 1);
    p.graphicsFontName = host.GetProfileString(s, "GraphicsFontName", p.graphicsFontName);
    p.graphicsFontSize = host.GetProfileInt(s, "GraphicsFontSize", p.graphicsFontSize);
    return p;
}

void WritePreferences(kyHost& host, const kyPreferences& p)
{
    const char* const s = "Preferences";
    // After a read, this is the folder StartupDataFolder settled on, so writing it back turns a
    // fallback into a fixed setting that later starts use directly.
    host.WriteProfileString(s, "Data Folder", p.dataFolder);
    host.WriteProfileInt(s, "AutoSave", p.autoSave);
    host.WriteProfileInt(s, "CommandBarVisible", p.commandBarVisible);
    host.WriteProfileInt(s, "LockModel", p.lockModel);
    host.WriteProfileInt(s, "ExternalViewer", p.externalViewer);
    host.WriteProfileInt(s, "RubberBanding", p.rubberBanding);
    host.WriteProfileInt(s, "UseTraditionalSelectionRectangle", p.useTraditionalSelectionRectangle);
    host.WriteProfileInt(s, "SpreadsheetAppendSave", p.spreadsheetAppendSave);
    host.WriteProfileInt(s, "SaveDrawingGrid", p.saveDrawingGrid);
    host.WriteProfileInt(s, "FillMomentAndShearDiagrams", p.fillMomentAndShearDiagrams);
    // "%g" keeps six significant digits: 0.5 is stored exactly, but 0.12345678 comes back as
    // 0.123457 and no longer compares equal.
    host.WriteProfileString(s, "MomentAndShearFillTransparency", kyFormat("%g", p.momentAndShearFillTransparency));
    host.WriteProfileInt(s, "ShowGridRowHeader", p.showGridRowHeader);
    host.WriteProfileInt(s, "SpreadRowHeight", p.spreadRowHeight);
    host.WriteProfileInt(s, "SpreadFontSize", p.spreadFontSize);
    host.WriteProfileInt(s, "AnimationFrames", p.animationFrames);
    host.WriteProfileString(s, "AnimationDuration", kyFormat("%g", p.animationDuration));
    host.WriteProfileInt(s, "OocMaxCore", p.oocMaxCore);
    // The processor count found by a read is stored here as well, so it no longer follows the
    // machine once written.
    host.WriteProfileInt(s, "SolverCPUs", p.solverCPUs);
    host.WriteProfileString(s, "GraphicsFontName", p.graphicsFontName);
    host.WriteProfileInt(s, "GraphicsFontSize", p.graphicsFontSize);
}

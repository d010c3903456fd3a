#include "app/shell/CMainDoc.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <locale>
#include <sys/stat.h>
#include <unistd.h>

#include "app/shell/kvsColorDefaults.h"
#include "app/shell/kvsLabelTables.h"
#include "app/shell/kvsReplaceFile.h"
#include "app/shell/kvsVersion.h"
#include "app/shell/kyMesherTarget.h"
#include "app/shell/kyUnfinishedSaves.h"
#include "fem/model/kvsGenerators.h"
#include "tools/kvsHost.h"
#include "tools/kvsListText.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

namespace {

// Profile "Unit%d" defaults, by quantity category.
constexpr int kProfileUnitDefaults[kUnitCategoryCount] = {0,   0,  15, 37, 21, 53, 69,  0,  101,
                                                          103, 69, 85, 5,  69, 37, 105, 69, 85};
constexpr int kProfilePrecisionDefault = 8;
// A drawing grid is a picking aid; more points than this come only from a mistyped or damaged span list.
constexpr double kMaxGridPoints = 1000000.0;
constexpr double kDegreesToRadians = 0.017453293;
// What the base path names besides the model: side files, log, report, backup.
constexpr const char* kCompanionSuffixes[] = {".rst", ".dyn", ".rcd",   ".rsd",    ".log",
                                              ".htm", ".uni", "_d.rtf", ".kxm.kxm"};

int& new_document_count()
{
    static int count = 0;
    return count;
}

std::string& current_data_folder()
{
    static std::string folder;
    return folder;
}

void show_message(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

// The text after the last '/'.
std::string last_component(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of a file path as an absolute path ("" when it has none).
std::string folder_of(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec)
        p = path;
    return p.parent_path().string();
}

// A graphic scale as the profile holds it: a number at the start of the text, blanks before it allowed.
double scale_from_text(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return 0.0;
    if (text[i] == '+')
        ++i;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// The whole model through the writer, replacing the file only when it is whole; false, and said, otherwise.
bool write_model_replacing(CMainDoc& doc, const std::string& path, const char* openFailedFormat)
{
    kyReplaceResult result;
    try {
        result = ReplaceFile(path, false, [&doc](std::ostream& os) {
            return doc.WriteModelFile(os) == 1 ? kyReplaceBody::Keep : kyReplaceBody::Failed;
        });
    } catch (const kyException& e) {
        // A model the file cannot hold: the old file stays as it was.
        show_message(e.message);
        return false;
    }
    switch (result) {
    case kyReplaceResult::OpenFailed:
        show_message(kyFormat(openFailedFormat, path.c_str()));
        return false;
    case kyReplaceResult::WriteFailed:
        show_message(kyFormat("Error writing file %s", path.c_str()) + WriteFailureNote(errno));
        return false;
    case kyReplaceResult::NotRegular:
        show_message(kyFormat(openFailedFormat, path.c_str()) + kNotRegularFileNote);
        return false;
    default:
        return true;
    }
}

} // namespace

CMainDoc::CMainDoc() : CkyStruct(), CUndo(m_nUndoLevels, 0x8000)
{
    AddDocumentCommands(m_Commands);
    m_strPrompt = "Command: ";
    m_strProgramVersion = OstrelVersionText();

    kyHost& host = GetHost();
    if (host.GetProfileInt("Units", "Unit0", -100) == -100) {
        m_Unit.SetEnglish();
    } else {
        // The profile can be edited by hand; an index outside its category would make every unit
        // conversion of the model fail, so such a value falls back to the category's default.
        for (int i = 0; i < kUnitCategoryCount; ++i) {
            const int unit = host.GetProfileInt("Units", kyFormat("Unit%d", i), kProfileUnitDefaults[i]);
            m_Unit.unitIndex[i] = is_unit_of_category(i, unit) ? unit : kProfileUnitDefaults[i];
            const int precision = host.GetProfileInt("Units", kyFormat("Prec%d", i), kProfilePrecisionDefault);
            m_Unit.precision[i] =
                precision >= 0 && precision < kNumberFormatCount ? precision : kProfilePrecisionDefault;
        }
    }

    for (int i = 0; i < CViewSetting::kScaleCount; ++i) {
        const double scale = scale_from_text(host.GetProfileString("Scales", std::to_string(i), ""));
        if (scale != 0.0)
            m_ViewSetting.Scale(i) = scale;
    }

    m_strCreator = OstrelProgramName();
}

CMainDoc::~CMainDoc()
{
    // The mesher's lines must not reach a closed model.
    ForgetMesherMessageTarget(this);
}

int CMainDoc::GetNewDocumentCount()
{
    return new_document_count();
}
const std::string& CMainDoc::GetCurrentDataFolder()
{
    return current_data_folder();
}
void CMainDoc::SetCurrentDataFolder(const std::string& folder)
{
    current_data_folder() = folder;
}

std::string CMainDoc::BasePathOf(const std::string& path)
{
    // Only the file name carries the extension: a dot in a folder name is part of the folder.
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start + 1)
        return path;
    return path.substr(0, dot);
}

bool CMainDoc::OnNewDocument()
{
    const int n = ++new_document_count();
    // Files of an unnamed model (log, report) go where the program may write.
    std::string folder = GetHost().UserDataFolder().string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    m_strPath = kyFormat("%s_Unnamed%d", folder.c_str(), n);
    m_strPathName.clear();
    m_strModelFile.clear();
    try {
        DeleteContents();
    } catch (const kyException& e) {
        show_message(e.message);
        return false;
    }
    SetModifiedFlag(false);
    CheckPoint();
    return true;
}

void CMainDoc::DefaultDrawingGrid()
{
    kyHost& host = GetHost();
    auto spansEmpty = [this] {
        return m_strGridSpan[0].empty() && m_strGridSpan[1].empty() && m_strGridSpan[2].empty();
    };
    if (spansEmpty()) {
        m_strGridSpan[0] = host.GetProfileString("Preferences", "GridSpanX", "");
        m_strGridSpan[1] = host.GetProfileString("Preferences", "GridSpanY", "");
        m_strGridSpan[2] = host.GetProfileString("Preferences", "GridSpanZ", "");
    }
    if (spansEmpty()) {
        static const char* const kSpans[] = {"20@5", "20@0.5", "20@200", "20@20", "20@0.2"};
        const int length = m_Unit.unitIndex[UC_LENGTH];
        if (length >= 0 && length < 5) {
            m_strGridSpan[0] = kSpans[length];
            m_strGridSpan[m_bZVertical ? 2 : 1] = kSpans[length];
        }
    }
    try {
        GenerateGridPoints();
    } catch (const kyException& e) {
        // Spans from the profile that make no grid: the model starts without one rather than not at all.
        show_message(e.message);
        m_strGridSpan = {};
        m_GridPoints.clear();
    }
}

void CMainDoc::DeleteContents()
{
    // 1. No model records and no results.
    m_Materials.clear();
    m_Sections.clear();
    m_Thicknesses.clear();
    m_Levels.clear();
    m_Supports.clear();
    m_Nodes.clear();
    m_Members.clear();
    m_Shell4s.clear();
    m_Shell3s.clear();
    m_Bricks.clear();
    m_DiaphragmLinks.clear();
    m_NodalSprings.clear();
    m_CoupledSprings.clear();
    m_LineSprings.clear();
    m_Shell3Springs.clear();
    m_Shell4Springs.clear();
    m_Releases.clear();
    m_MasterSlaves.clear();
    m_LoadCases.clear();
    m_LoadCombs.clear();
    m_CaseLoads.clear();
    m_LoadMasses.clear();
    m_Masses.clear();
    m_Diaphragms.clear();
    m_MultiDofConstraints.clear();
    m_NamedSelections.clear();
    m_NamedViews.clear();
    m_BmRcCrits.clear();
    m_ColRcCrits.clear();
    m_PlateRcCrits.clear();
    m_SteelCrits.clear();
    m_SectionPool.clear();
    m_Mesh = kyMesh{-1};
    m_NodeMembers.clear();
    m_GridPoints.clear();
    // The document's own lists of the model's placed comments and captured images.
    m_Comments.clear();
    m_ViewImages.clear();
    // Results directly: ClearResult would also delete the ".uni" file of a model about to be read.
    ClearSolverData();
    m_CombResults.clear();
    m_RcEnvelopes.clear();
    m_BmRcResults.clear();
    m_ColumnSections.clear();
    m_PMSections.clear();
    m_ColRcResults.clear();
    m_RcShearResults.clear();
    m_WoodArmerMoments.clear();
    m_PlateRcResults.clear();
    m_EigenResults.clear();
    m_SpectrumResults.clear();
    m_EnvelopeDiagrams.clear();
    m_SteelResults.clear();
    m_WorkResult.clear();

    // 2, 3. The default records.
    m_Materials.emplace_back(1);
    m_Sections.emplace_back(1);
    m_Thicknesses.emplace_back(1);
    m_BmRcCrits.emplace_back(1);
    m_ColRcCrits.emplace_back(1);
    m_PlateRcCrits.emplace_back(1);
    m_SteelCrits.emplace_back(1);
    m_LoadCases.emplace_back(1);
    kyLoadComb comb("Default");
    comb.items.emplace_back("Default", 1.0);
    m_LoadCombs.push_back(std::move(comb));
    m_CombResults.emplace_back();
    m_CaseLoads.emplace_back();

    // 4. The records' defaults are in the default unit system.
    ConvertUnits(kyUnit(), m_Unit);

    // 5, 6. Drawing grid.
    DefaultDrawingGrid();

    kyHost& host = GetHost();
    // 7. Colours: the defaults, then the user's from the profile.
    CColorDataDlg::GetGeneralDefaults(m_nPrintBackground, m_bUseMaterialColorCue, m_Colors.data());
    m_nPrintBackground = host.GetProfileInt("Colors", "PrintBackground", m_nPrintBackground);
    m_bUseMaterialColorCue = host.GetProfileInt("Colors", "UseMaterialColorCue", m_bUseMaterialColorCue);
    for (int i = 0; i < kColorCount; ++i)
        m_Colors[i] =
            static_cast<COLORREF>(host.GetProfileInt("Colors", ColorItemNames[i], static_cast<int>(m_Colors[i])));
    m_LoadCaseColors.assign(1, 0);
    CColorDataDlg::GetCaseDefaults(m_LoadCaseColors);
    for (std::size_t i = 0; i < m_LoadCaseColors.size(); ++i)
        m_LoadCaseColors[i] = static_cast<COLORREF>(host.GetProfileInt(
            "Colors", kyFormat("LoadCase%d", static_cast<int>(i + 1)), static_cast<int>(m_LoadCaseColors[i])));
}

bool CMainDoc::OpenModelFile(const std::string& path)
{
    m_strPath = BasePathOf(path);
    m_strModelFile = path;
    // Only a plain file: a folder opens as an empty stream (a default model would pass for the user's) and
    // a pipe would block the open for ever.
    const kyFileKind kind = FileKindOf(path);
    std::ifstream is;
    errno = 0;
    if (kind == kyFileKind::Regular)
        is.open(path, std::ios::binary);
    if (!is.is_open()) {
        const int cause = errno;
        std::string note;
        if (kind == kyFileKind::Other)
            note = kNotRegularFileNote;
        else if (kind == kyFileKind::Folder)
            note = kFolderNote;
        else if (kind == kyFileKind::Regular && cause != 0)
            note = std::string("\n") + std::strerror(cause);
        show_message(kyFormat("Error opening file %s", path.c_str()) + note);
        return false;
    }
    is.imbue(std::locale::classic());
    try {
        ReadModelFile(is, path);
    } catch (const kyException& e) {
        show_message(e.message);
        return false;
    } catch (const std::exception& e) {
        show_message(std::string("*ERROR*: ") + e.what());
        return false;
    }
    return true;
}

bool CMainDoc::OnOpenDocument(const std::string& path)
{
    if (!OpenModelFile(path))
        return false;
    CheckPoint();
    m_strPathName = path;
    SetModifiedFlag(false);
    OfferUnfinishedSaves(path, m_bBatchMode == 0);
    return true;
}

bool CMainDoc::OnSaveDocument(const std::string& path)
{
    const std::string oldBase = m_strPath;
    const std::string newBase = BasePathOf(path);

    // A model named like one of its companions would be overwritten or deleted by it right after the save
    // (results off deletes the side files) or by the next run: such a name is refused before anything is
    // written.
    {
        const std::string kept = m_strModelFile;
        m_strModelFile = path;
        bool clash = false;
        for (const char* suffix : kCompanionSuffixes)
            clash = clash || CompanionIsModelFile(newBase + suffix);
        for (const ViewImageInfo& image : m_ViewImages)
            clash = clash || (!image.suffix.empty() && CompanionIsModelFile(newBase + image.suffix));
        m_strModelFile = kept;
        if (clash)
            return false;
    }

    if (m_pFrame)
        if (const CViewSetting* first = m_pFrame->FirstViewSetting())
            m_ViewSetting = *first;

    if (!write_model_replacing(*this, path, "Error opening file %s"))
        return false;

    bool saved = true;
    const std::string rst = newBase + ".rst", dyn = newBase + ".dyn", rcd = newBase + ".rcd", rsd = newBase + ".rsd";
    if (m_bSaveResults) {
        auto writeError = [](const std::string& side) {
            const int cause = errno;
            show_message(kyFormat("Error writing file %s", side.c_str()) + (FileKindOf(side) == kyFileKind::Other
                                                                                ? std::string(kNotRegularFileNote)
                                                                                : WriteFailureNote(cause)));
        };
        // Only the steel results decide the save; the others are reported and the save goes on.
        if (!WriteStaticResultFile(rst, kModelFileVersion))
            writeError(rst);
        if (!WriteFrequencyResultFile(dyn, kModelFileVersion))
            writeError(dyn);
        if (!WriteConcreteResultFile(rcd, kModelFileVersion))
            writeError(rcd);
        if (!WriteSteelResultFile(rsd, kModelFileVersion)) {
            writeError(rsd);
            saved = false;
        }
    } else {
        // Only files: a FIFO or a folder of that name is not ours to delete.
        std::error_code ec;
        for (const std::string* side : {&rst, &dyn, &rcd, &rsd})
            if (FileKindOf(*side) == kyFileKind::Regular)
                std::filesystem::remove(*side, ec);
    }

    if (!oldBase.empty() && !EqualNoCase(oldBase, newBase)) {
        const std::string oldModel = m_strModelFile;
        auto copyCompanion = [&oldModel](const std::string& from, const std::string& to) {
            std::error_code ec;
            // The old model's own file is no companion of the new one, whatever its name.
            if (IsRegularFile(from) && !IsSameFile(from, oldModel))
                std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing, ec);
        };
        for (const char* ext : {".htm", ".uni", ".log", "_d.rtf"})
            copyCompanion(oldBase + ext, newBase + ext);
        for (const ViewImageInfo& image : m_ViewImages)
            // The suffix comes from the model file: it names a file beside the model, never elsewhere.
            if (!image.suffix.empty() && image.suffix.find('/') == std::string::npos)
                copyCompanion(oldBase + image.suffix, newBase + image.suffix);
    }

    if (saved) {
        m_strPath = newBase;
        m_strPathName = path;
        m_strModelFile = path;
    }
    return saved;
}

bool CMainDoc::OnFileSave()
{
    if (m_strPathName.empty()) {
        std::string& folder = current_data_folder();
        if (folder.empty())
            folder = GetHost().GetProfileString("Folders", "Data Folder", "");
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::current_path(folder, ec);
        }
        return false;
    }
    if (!OnSaveDocument(m_strPathName))
        return false;
    SetModifiedFlag(false);
    return true;
}

bool CMainDoc::OnFileSaveAs(const std::string& newPath)
{
    if (!OnSaveDocument(newPath))
        return false;
    current_data_folder() = folder_of(newPath);
    std::error_code ec;
    std::filesystem::current_path(current_data_folder(), ec);
    SetModifiedFlag(false);
    return true;
}

bool CMainDoc::WriteBackupCopy()
{
    const std::string path = m_strPath + ".kxm.kxm";
    if (CompanionIsModelFile(path))
        return false;
    return write_model_replacing(*this, path, "Error opening file %s.");
}

void CMainDoc::SetModifiedFlag(bool modified)
{
    m_strTitle = last_component(m_strPathName.empty() ? m_strPath : m_strPathName);
    if (modified)
        m_strTitle += " *";
    if (m_pFrame)
        m_pFrame->SetTitle(m_strTitle);
    m_bModified = modified;
}

void CMainDoc::GetLoadCaseColor(int index, double rgba[4])
{
    if (m_LoadCaseColors.size() != m_LoadCases.size()) {
        m_LoadCaseColors.resize(m_LoadCases.size());
        CColorDataDlg::GetCaseDefaults(m_LoadCaseColors);
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_LoadCaseColors.size())
        return;
    COLORREF c = m_LoadCaseColors[index];
    if (c == m_Colors[0])
        c = ~c;
    rgba[0] = (c & 0xFF) / 255.0;
    rgba[1] = ((c >> 8) & 0xFF) / 255.0;
    rgba[2] = ((c >> 16) & 0xFF) / 255.0;
    rgba[3] = 1.0;
}

// Every edit: the model is no longer the untouched default, the edit is undoable, and the results it
// invalidates go; the views rebuild everything when results were on show.
void CMainDoc::NotifyEdited(int hint, bool resultsShown, void (CkyStruct::*clear)())
{
    m_bEmptyDocument = false;
    SetModifiedFlag(true);
    CheckPoint();
    if (resultsShown)
        hint = -1;
    (this->*clear)();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(hint);
}

void CMainDoc::NotifyModelEdited(int hint)
{
    NotifyEdited(hint, (!m_CombResults.empty() && !m_CombResults.front().displacements.empty()) || EigenSolution(),
                 &CkyStruct::ClearResult);
}

void CMainDoc::NotifyFrequencyInputEdited(int hint)
{
    NotifyEdited(hint, EigenSolution(), &CkyStruct::ClearFrequencyResult);
}

void CMainDoc::NotifyConcreteInputEdited(int hint)
{
    NotifyEdited(hint,
                 !m_BmRcResults.empty() || !m_ColRcResults.empty() || !m_RcShearResults.empty() ||
                     !m_PlateRcResults.empty(),
                 &CkyStruct::ClearConcreteResult);
}

void CMainDoc::NotifySteelInputEdited(int hint)
{
    NotifyEdited(hint, !m_SteelResults.empty(), &CkyStruct::ClearSteelResult);
}

int CMainDoc::RestoreSnapshot(const CkyStruct* snapshot)
{
    copy_input(*snapshot);
    // Snapshots hold no results: what the document had belongs to another state of the model.
    ClearResult();
    return 1;
}

int CMainDoc::StoreSnapshot(CkyStruct* snapshot)
{
    snapshot->copy_input(*this);
    return 1;
}

namespace {
struct kyModelSnapshot : CUndoSnapshot {
    // A snapshot only ever receives the document's input, so it reads no rebar file of its own.
    CkyStruct model{kyNoFileInput};
};
} // namespace

std::unique_ptr<CUndoSnapshot> CMainDoc::MakeSnapshot()
{
    auto snapshot = std::make_unique<kyModelSnapshot>();
    StoreSnapshot(&snapshot->model);
    return snapshot;
}

void CMainDoc::RestoreFromSnapshot(const CUndoSnapshot& snapshot)
{
    RestoreSnapshot(&static_cast<const kyModelSnapshot&>(snapshot).model);
}

void CMainDoc::OnAddMoreLoadCase()
{
    CkyStruct::OnAddMoreLoadCase();

    const std::size_t cases = m_LoadCases.size();
    if (m_LoadCaseColors.size() < cases) {
        const std::vector<COLORREF> kept = m_LoadCaseColors;
        m_LoadCaseColors.resize(cases);
        CColorDataDlg::GetCaseDefaults(m_LoadCaseColors);
        std::copy(kept.begin(), kept.end(), m_LoadCaseColors.begin());
    } else {
        m_LoadCaseColors.resize(cases);
    }

    // The inertia cases of the spectrum step are hidden until the user shows them.
    std::vector<int>& shown = m_ViewSetting.m_vLoadCaseShown;
    const std::size_t old = shown.size();
    shown.resize(cases);
    for (std::size_t i = old; i < cases; ++i)
        shown[i] = m_LoadCases[i].label.starts_with("INERTIA_LOADCASE_") ? 0 : 1;
    if (m_pFrame)
        m_pFrame->OnLoadCasesChanged();
}

void CMainDoc::OnAddMoreLoadCombination()
{
    CkyStruct::OnAddMoreLoadCombination();
}

void CMainDoc::GenerateGridPoints()
{
    m_GridPoints.clear();
    std::vector<double> spans[3];
    for (int i = 0; i < 3; ++i)
        ParseList(spans[i], m_strGridSpan[i]);
    if (!spans[0].empty() || !spans[1].empty() || !spans[2].empty()) {
        const double points = (spans[0].size() + 1.0) * (spans[1].size() + 1.0) * (spans[2].size() + 1.0);
        if (points > kMaxGridPoints)
            throw kyException(kyFormat("The grid spans give %.0f drawing grid points; at most %.0f are allowed", points,
                                       kMaxGridPoints));
    }
    std::vector<kySupt> supports;
    std::vector<kyBm> members;
    GenerateFrame(m_GridPoints, supports, members, spans[0], spans[1], spans[2], false, false);
    const double angle = m_dGridAngle * kDegreesToRadians;
    for (kyNd& p : m_GridPoints) {
        kyPoint q(p.x, p.y, p.z);
        rotate(&q, 1, angle, m_nGridAxis);
        p.x = q.x + m_GridOrigin.x;
        p.y = q.y + m_GridOrigin.y;
        p.z = q.z + m_GridOrigin.z;
    }
}

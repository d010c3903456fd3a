#include "app/shell/kvsCommandTable.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>

namespace {

using namespace kvsCmd;

struct Row {
    const char* name;
    const char* alias;
    int id;
    Row(const char* n, int i) : name(n), alias(n), id(i) {}
    Row(const char* n, const char* a, int i) : name(n), alias(a), id(i) {}
};

// Ordinary rows of the document that leave the prompt as it is.
constexpr std::array<std::string_view, 38> kDocumentRowsWithoutReset = {
    "save",
    "saveas",
    "exportdxf",
    "generatecalcyonsourcecode",
    "deletecapture",
    "generalinfo",
    "statistics",
    "viewlog",
    "openfolder",
    "selectnode",
    "selectmember",
    "selectshell",
    "selectbrick",
    "selectmaterial",
    "selectsection",
    "selectorient",
    "selecttension",
    "selectcompression",
    "selectthickness",
    "selectcoordinate",
    "selectname",
    "selectrcbeam",
    "selectrccolumn",
    "selectrcplate",
    "selectsteelcriteria",
    "selectbyunitcheckratios",
    "grid",
    "rebardatabase",
    "kfactor",
    "rcrectas",
    "rcteeas",
    "qtally",
    "sdesign",
    "color",
    "unitconversion",
    "calculator",
    "texteditor",
    "clearcommandhistory",
};

// Ordinary rows of the view that reset the prompt.
constexpr std::array<std::string_view, 17> kViewRowsWithReset = {
    "delete",
    "freeze",
    "freezeexceptselected",
    "thaw",
    "comment",
    "nodalload",
    "pointload",
    "lineload",
    "surfaceload",
    "thermal",
    "fluidload",
    "mass",
    "commentdata",
    "envelopereport",
    "interactiondiagram",
    "rcenvelopediagram",
    "rcenvelopecontour",
};

template <std::size_t N> bool listed(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool reset_prompt(std::string_view owner, CommandKind kind, std::string_view name)
{
    switch (kind) {
    case CommandKind::Drawing:
    case CommandKind::PickAssign:
        return false;
    case CommandKind::Run:
        return name != "srun";
    case CommandKind::Ordinary:
        break;
    }
    if (owner == kOwnerDoc)
        return !listed(kDocumentRowsWithoutReset, name);
    if (owner == kOwnerView)
        return listed(kViewRowsWithReset, name);
    if (owner == kOwnerApp)
        return name == "breport";
    return name == "acceleration";
}

class TableBuilder {
public:
    // Rows of one menu that share owner and kind.
    void add(const char* owner, CommandKind kind, std::initializer_list<Row> rows)
    {
        for (const Row& row : rows) {
            CommandEntry entry;
            entry.m_strName = row.name;
            entry.m_strAlias = row.alias;
            entry.m_strOwner = owner;
            entry.m_nID = row.id;
            entry.m_nKind = kind;
            entry.m_bResetPrompt = reset_prompt(owner, kind, row.name);
            if (kind == CommandKind::Ordinary && owner == std::string_view(kOwnerDoc))
                m_nDocumentExceptions += listed(kDocumentRowsWithoutReset, row.name);
            if (kind == CommandKind::Ordinary && owner == std::string_view(kOwnerView))
                m_nViewExceptions += listed(kViewRowsWithReset, row.name);
            m_Table.push_back(std::move(entry));
        }
    }

    std::vector<CommandEntry> finish()
    {
        // A misspelt exception would silently leave a flag as its group has it.
        if (m_nDocumentExceptions != kDocumentRowsWithoutReset.size() || m_nViewExceptions != kViewRowsWithReset.size())
            throw std::logic_error("command table: a reset-flag exception names no row of its group");
        return std::move(m_Table);
    }

private:
    std::vector<CommandEntry> m_Table;
    std::size_t m_nDocumentExceptions = 0, m_nViewExceptions = 0;
};

std::vector<CommandEntry> build_table()
{
    TableBuilder t;
    // No menu item
    t.add(kOwnerApp, CommandKind::Ordinary,
          {
              {"command", ID_command},
          });
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"integrity", "int", ID_integrity},
              {"convertinertiaforces", ID_convertinertiaforces},
              {"shellgroupresultant", ID_shellgroupresultant},
              {"steel", ID_steel},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"qm&v", "m&v", ID_qm_and_v},
              {"qcontour", ID_qcontour},
          });
    // File
    t.add(kOwnerApp, CommandKind::Ordinary,
          {
              {"new", ID_new},
              {"open", ID_open},
              {"close", ID_close},
              {"saveall", ID_saveall},
              {"breport", ID_breport},
              {"printsetup", "psetup", ID_printsetup},
              {"exit", "q", ID_exit},
          });
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"save", ID_save},
              {"saveas", ID_saveas},
              {"append", ID_append},
              {"importdxf", "idxf", ID_importdxf},
              {"imports2k", "is2k", ID_imports2k},
              {"exportdxf", "edxf", ID_exportdxf},
              {"generatecalcyonsourcecode", ID_generatecalcyonsourcecode},
              {"deletecapture", "delcap", ID_deletecapture},
              {"generalinfo", "info", ID_generalinfo},
              {"report", ID_report},
              {"statistics", "stat", ID_statistics},
              {"viewlog", ID_viewlog},
              {"openfolder", ID_openfolder},
          });
    t.add(kOwnerApp, CommandKind::Run,
          {
              {"brun", ID_brun},
              {"bfrequency", "bfreq", ID_bfrequency},
              {"brcrun", ID_brcrun},
              {"bsrun", ID_bsrun},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"printview", "pview", ID_printview},
              {"capture", "cap", ID_capture},
              {"printcapture", "pcap", ID_printcapture},
              {"envelopereport", "envreport", ID_envelopereport},
          });
    // Edit
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"undo", "u", ID_undo},
              {"redo", "r", ID_redo},
              {"lock", ID_lock},
              {"duplicate", "copy", ID_duplicate},
              {"array", ID_array},
              {"mirror", ID_mirror},
              {"move", "mv", ID_move},
              {"rotate", "ro", ID_rotate},
              {"scale", "sc", ID_scale},
              {"extrudenode", "extn", ID_extrudenode},
              {"extrudemember", "extm", ID_extrudemember},
              {"extrudeshell", "exts", ID_extrudeshell},
              {"revolvemember", "revm", ID_revolvemember},
              {"revolveshell", "revs", ID_revolveshell},
              {"split", ID_split},
              {"submesh", ID_submesh},
              {"intersection", "inter", ID_intersection},
              {"explode", "x", ID_explode},
              {"merge", "mg", ID_merge},
              {"removeorphan", "orphan", ID_removeorphan},
              {"autonumbernode", "auton", ID_autonumbernode},
              {"renumbernode", "ren", ID_renumbernode},
              {"renumbermember", "rem", ID_renumbermember},
              {"renumbershell", "res", ID_renumbershell},
              {"renumberbrick", "reb", ID_renumberbrick},
              {"switch", ID_switch},
              {"reversenode", "reversen", ID_reversenode},
              {"elementangle", "eangle", ID_elementangle},
              {"threepointorientation", ID_threepointorientation},
              {"matchx", ID_matchx},
              {"matchz", ID_matchz},
              {"alignz", ID_alignz},
              {"aligny", ID_aligny},
              {"tensioncompressiononly", "tconly", ID_tensioncompressiononly},
              {"rigidlink", ID_rigidlink},
              {"selfweightexclude", ID_selfweightexclude},
              {"elementactivate", ID_elementactivate},
              {"clearundo", "clundo", ID_clearundo},
              {"clearresult", "clresult", ID_clearresult},
              {"clear", "cl", ID_clear},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"delete", "del", ID_delete},
          });
    // View
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"redraw", ID_redraw},
              {"restore", "re", ID_restore},
              {"isometric", "iso", ID_isometric},
              {"vfront", ID_vfront},
              {"vback", ID_vback},
              {"vleft", ID_vleft},
              {"vright", ID_vright},
              {"vtop", ID_vtop},
              {"vbottom", ID_vbottom},
              {"namedview", "nv", ID_namedview},
              {"zoomextent", "ze", ID_zoomextent},
              {"zoom", "z", ID_zoom},
              {"zoomobject", "zo", ID_zoomobject},
              {"zoomprevious", "zp", ID_zoomprevious},
              {"z2x", ID_z2x},
              {"z.5x", ID_z_point_5x},
              {"pan", "p", ID_pan},
              {"left", ID_left},
              {"right", ID_right},
              {"up", ID_up},
              {"down", ID_down},
              {"+x", ID_plus_x},
              {"-x", ID_minus_x},
              {"+y", ID_plus_y},
              {"-y", ID_minus_y},
              {"+z", ID_plus_z},
              {"-z", ID_minus_z},
              {"realtimepan", "rtp", ID_realtimepan},
              {"realtimezoom", "rtz", ID_realtimezoom},
              {"realtimerotate", "rtr", ID_realtimerotate},
              {"select", "sel", ID_select},
              {"lineselect", "lsel", ID_lineselect},
              {"selectall", "sela", ID_selectall},
              {"unselectall", "usela", ID_unselectall},
              {"selectorphan", "selorphan", ID_selectorphan},
              {"selectconnectedelements", ID_selectconnectedelements},
              {"selectexcludeself", ID_selectexcludeself},
              {"selectinactive", ID_selectinactive},
              {"selectflip", "selflip", ID_selectflip},
              {"freeze", ID_freeze},
              {"freezeexceptselected", ID_freezeexceptselected},
              {"thaw", ID_thaw},
              {"loaddiagram", "ld", ID_loaddiagram},
              {"annotate", "a", ID_annotate},
              {"clearannotations", "clearannotation", ID_clearannotations},
              {"query", "qr", ID_query},
              {"viewmeshmodel", ID_viewmeshmodel},
              {"distance", "dist", ID_distance},
              {"render", "rr", ID_render},
              {"qrender", "qrr", ID_qrender},
              {"renderdiaphragm", ID_renderdiaphragm},
              {"momentshear", "m&v", ID_momentshear},
              {"deflection", "defl", ID_deflection},
              {"contour", ID_contour},
              {"modeshape", ID_modeshape},
              {"unity", ID_unity},
              {"animate", ID_animate},
              {"showgrid", ID_showgrid},
              {"showaxis", ID_showaxis},
              {"showlegend", ID_showlegend},
              {"comment", ID_comment},
          });
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"namedselection", "namedsel", ID_namedselection},
              {"selectnode", "seln", ID_selectnode},
              {"selectmember", "selm", ID_selectmember},
              {"selectshell", "sels", ID_selectshell},
              {"selectbrick", "selb", ID_selectbrick},
              {"selectmaterial", "selmat", ID_selectmaterial},
              {"selectsection", "selsec", ID_selectsection},
              {"selectorient", "selorient", ID_selectorient},
              {"selecttension", "seltension", ID_selecttension},
              {"selectcompression", "selcomp", ID_selectcompression},
              {"selectthickness", "selthick", ID_selectthickness},
              {"selectcoordinate", "selcoord", ID_selectcoordinate},
              {"selectname", "selname", ID_selectname},
              {"selectrcbeam", "selrcbeam", ID_selectrcbeam},
              {"selectrccolumn", "selrccol", ID_selectrccolumn},
              {"selectrcplate", "selrcplate", ID_selectrcplate},
              {"selectsteelcriteria", ID_selectsteelcriteria},
              {"selectbyunitcheckratios", ID_selectbyunitcheckratios},
              {"freezeexcept", "freezeex", ID_freezeexcept},
              {"freezeexceptlevel", ID_freezeexceptlevel},
          });
    // Annotation drop-down menus of the View toolbar
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"an0", ID_an0},   {"an1", ID_an1}, {"an2", ID_an2}, {"an3", ID_an3}, {"an4", ID_an4}, {"an5", ID_an5},
              {"an6", ID_an6},   {"am0", ID_am0}, {"am1", ID_am1}, {"am2", ID_am2}, {"am3", ID_am3}, {"am4", ID_am4},
              {"am5", ID_am5},   {"am6", ID_am6}, {"am7", ID_am7}, {"am8", ID_am8}, {"am9", ID_am9}, {"am10", ID_am10},
              {"am11", ID_am11}, {"as0", ID_as0}, {"as1", ID_as1}, {"as2", ID_as2}, {"as3", ID_as3}, {"as4", ID_as4},
              {"as5", ID_as5},   {"as6", ID_as6}, {"as7", ID_as7}, {"as8", ID_as8},
          });
    // Geometry
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"material", "mat", ID_material},
              {"section", "sec", ID_section},
              {"thickness", "th", ID_thickness},
              {"levels", "level", ID_levels},
              {"grid", ID_grid},
              {"genframe", ID_genframe},
              {"gencframe", ID_gencframe},
              {"genrectshell", "genrs", ID_genrectshell},
              {"gencirshell", "gencs", ID_gencirshell},
              {"genarcmember", "genam", ID_genarcmember},
              {"gennonprismatic", "gennp", ID_gennonprismatic},
              {"gennodesfromgrid", "genng", ID_gennodesfromgrid},
              {"genmembersbynodes", "genmn", ID_genmembersbynodes},
              {"genshellsbynodes", "gensn", ID_genshellsbynodes},
              {"genbricksbynodes", "genbn", ID_genbricksbynodes},
              {"meshaddregion", ID_meshaddregion},
              {"meshaddhole", ID_meshaddhole},
              {"meshaddinternalpoints", ID_meshaddinternalpoints},
              {"meshaddtree", ID_meshaddtree},
              {"mesheditregion", ID_mesheditregion},
              {"meshedithole", ID_meshedithole},
              {"mesheditinternalpoints", ID_mesheditinternalpoints},
              {"meshedittree", ID_meshedittree},
              {"meshdeleteregion", ID_meshdeleteregion},
              {"meshdeletehole", ID_meshdeletehole},
              {"meshdeleteinternalpoints", ID_meshdeleteinternalpoints},
              {"meshdeletetree", ID_meshdeletetree},
              {"meshclear", ID_meshclear},
              {"meshloadfile", ID_meshloadfile},
              {"meshsavefile", ID_meshsavefile},
              {"meshactivate", ID_meshactivate},
              {"meshgenerate", ID_meshgenerate},
              {"meshgeneratefromfile", ID_meshgeneratefromfile},
              {"release", "rels", ID_release},
              {"rigidoffset", ID_rigidoffset},
              {"support", "supt", ID_support},
              {"spring", ID_spring},
              {"cspring", ID_cspring},
              {"inclinedroller", ID_inclinedroller},
              {"equalconstraint", ID_equalconstraint},
              {"genericconstraint", ID_genericconstraint},
              {"driftnodes", ID_driftnodes},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"snap2", ID_snap2},
              {"snap3", ID_snap3},
              {"snap4", ID_snap4},
              {"snap5", ID_snap5},
              {"snap6", ID_snap6},
              {"snap7", ID_snap7},
              {"snap8", ID_snap8},
              {"snap9", ID_snap9},
              {"perpendicular", "perp", ID_perpendicular},
              {"clearsnap", ID_clearsnap},
              {"annotatemeshregion", ID_annotatemeshregion},
              {"annotatemeshhole", ID_annotatemeshhole},
              {"annotatemeshinternalpoint", ID_annotatemeshinternalpoint},
              {"annotatemeshtree", ID_annotatemeshtree},
              {"annotatemeshline", ID_annotatemeshline},
              {"annotatemeshpoint", ID_annotatemeshpoint},
              {"annotatemeshpointcoordinate", ID_annotatemeshpointcoordinate},
          });
    t.add(kOwnerView, CommandKind::Drawing,
          {
              {"node", "n", ID_node},
              {"member", "m", ID_member},
              {"shell", "s", ID_shell},
              {"brick", "b", ID_brick},
              {"qmember", "qm", ID_qmember},
              {"qshell", "qs", ID_qshell},
              {"qbrick", "qb", ID_qbrick},
              {"diaphragm", ID_diaphragm},
          });
    // Loads
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"loadcase", "lcase", ID_loadcase},
              {"loadcomb", "lcomb", ID_loadcomb},
              {"selfweight", "self", ID_selfweight},
              {"patternload", "pnload", ID_patternload},
              {"movingload", "mload", ID_movingload},
              {"casecopy", ID_casecopy},
              {"area2lineload", ID_area2lineload},
              {"local2globalload", ID_local2globalload},
              {"spectra", ID_spectra},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"nodalload", "nload", ID_nodalload},
              {"pointload", "pload", ID_pointload},
              {"lineload", "lload", ID_lineload},
              {"surfaceload", "sload", ID_surfaceload},
              {"thermal", ID_thermal},
              {"fluidload", "fload", ID_fluidload},
              {"mass", ID_mass},
          });
    t.add(kOwnerView, CommandKind::Drawing,
          {
              {"areaload", "aload", ID_areaload},
          });
    // Assign
    t.add(kOwnerView, CommandKind::PickAssign,
          {
              {"asupport", ID_asupport},
              {"aspring", ID_aspring},
              {"amember", ID_amember},
              {"ashell", ID_ashell},
              {"anodalload", ID_anodalload},
              {"apointload", ID_apointload},
              {"alineload", ID_alineload},
              {"asurfaceload", ID_asurfaceload},
              {"amass", ID_amass},
              {"adelete", ID_adelete},
          });
    // Input Data
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"nodedata", "ndata", ID_nodedata},
              {"memberdata", "mdata", ID_memberdata},
              {"shelldata", "sdata", ID_shelldata},
              {"brickdata", "bdata", ID_brickdata},
              {"supportdata", "suptdata", ID_supportdata},
              {"nodalspringdata", "nspringdata", ID_nodalspringdata},
              {"cspringdata", ID_cspringdata},
              {"linespringdata", "lspringdata", ID_linespringdata},
              {"surfacespringdata", "sspringdata", ID_surfacespringdata},
              {"releasedata", "relsdata", ID_releasedata},
              {"diaphragmdata", ID_diaphragmdata},
              {"multidofdata", ID_multidofdata},
              {"nodalloaddata", "nloaddata", ID_nodalloaddata},
              {"pointloaddata", "ploaddata", ID_pointloaddata},
              {"lineloaddata", "lloaddata", ID_lineloaddata},
              {"arealoaddata", "aloaddata", ID_arealoaddata},
              {"surfaceloaddata", "sloaddata", ID_surfaceloaddata},
              {"mthermaldata", ID_mthermaldata},
              {"sthermaldata", ID_sthermaldata},
              {"bthermaldata", ID_bthermaldata},
              {"calcmassdata", ID_calcmassdata},
              {"massdata", ID_massdata},
              {"driftnodesdata", ID_driftnodesdata},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"commentdata", ID_commentdata},
          });
    // Analysis
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"runoption", "runop", ID_runoption},
              {"frequency", "freq", ID_frequency},
              {"spectrumanalysis", ID_spectrumanalysis},
          });
    t.add(kOwnerDoc, CommandKind::Run,
          {
              {"run", ID_run},
          });
    // Analysis Result
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"nodaldisplacement", "disp", ID_nodaldisplacement},
              {"storydrift", "story", ID_storydrift},
              {"supportreaction", "react", ID_supportreaction},
              {"nodalspringreaction", ID_nodalspringreaction},
              {"cspringreaction", ID_cspringreaction},
              {"linespringreaction", ID_linespringreaction},
              {"surfacespringreaction", ID_surfacespringreaction},
              {"constraintforce", ID_constraintforce},
              {"memberendforcemoment", ID_memberendforcemoment},
              {"msegmentalforcemoment", "segmental", ID_msegmentalforcemoment},
              {"shellforcemoment", "smv", ID_shellforcemoment},
              {"sprincipalforcemoment", ID_sprincipalforcemoment},
              {"shelltopstress", ID_shelltopstress},
              {"shellbottomstress", ID_shellbottomstress},
              {"shellprincipalstress", ID_shellprincipalstress},
              {"shellnodalresultant", ID_shellnodalresultant},
              {"brickstress", ID_brickstress},
              {"brickprincipalstress", ID_brickprincipalstress},
              {"nodaldisplacementenvelope", ID_nodaldisplacementenvelope},
              {"supportreactionenvelope", ID_supportreactionenvelope},
              {"msegmentalforcemomentenvelope", ID_msegmentalforcemomentenvelope},
              {"eigenvalue", ID_eigenvalue},
              {"eigenvector", ID_eigenvector},
              {"participationfactors", ID_participationfactors},
              {"modaldisplacementsx", ID_modaldisplacementsx},
              {"modaldisplacementsy", ID_modaldisplacementsy},
              {"modaldisplacementsz", ID_modaldisplacementsz},
              {"inertiaforcesx", ID_inertiaforcesx},
              {"inertiaforcesy", ID_inertiaforcesy},
              {"inertiaforcesz", ID_inertiaforcesz},
              {"modalcombodisplacements", ID_modalcombodisplacements},
              {"modalcombsupportreactions", ID_modalcombsupportreactions},
              {"modalcombnodalspringreactions", ID_modalcombnodalspringreactions},
              {"modalcombcspringreactions", ID_modalcombcspringreactions},
              {"modalcomblinespringreactions", ID_modalcomblinespringreactions},
              {"modalcombsurfacespringreactions", ID_modalcombsurfacespringreactions},
              {"modalcombconstraintforce", ID_modalcombconstraintforce},
              {"modalcombmemberendforcesmoments", ID_modalcombmemberendforcesmoments},
              {"modalcombmembersegmentalresults", ID_modalcombmembersegmentalresults},
              {"modalcombshell4forcesmoments", ID_modalcombshell4forcesmoments},
              {"modalcombbrickstresses", ID_modalcombbrickstresses},
              {"modalcombbaseshear", ID_modalcombbaseshear},
          });
    // Concrete Design
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"rcmaterial", "rcmat", ID_rcmaterial},
              {"rcmodel", ID_rcmodel},
              {"rcbeam", ID_rcbeam},
              {"rccolumn", "rccol", ID_rccolumn},
              {"rcplate", ID_rcplate},
              {"rcexclude", ID_rcexclude},
              {"crackingfactor", "crack", ID_crackingfactor},
              {"rcmemberdata", ID_rcmemberdata},
              {"rcplatedata", ID_rcplatedata},
              {"rcenvelope", "rcenv", ID_rcenvelope},
              {"rcbeamresult", ID_rcbeamresult},
              {"rccolresult", ID_rccolresult},
              {"rcsection", ID_rcsection},
              {"pmx+", ID_pmx_plus},
              {"pmx-", ID_pmx_minus},
              {"pmy+", ID_pmy_plus},
              {"pmy-", ID_pmy_minus},
              {"pmxmy", ID_pmxmy},
              {"rcshearresult", ID_rcshearresult},
              {"woodarmer", ID_woodarmer},
              {"rcplateresult", ID_rcplateresult},
              {"rcreport", ID_rcreport},
              {"rebardatabase", "rebardb", ID_rebardatabase},
              {"kfactor", "k", ID_kfactor},
              {"rcrectas", ID_rcrectas},
              {"rcteeas", ID_rcteeas},
          });
    t.add(kOwnerView, CommandKind::PickAssign,
          {
              {"acbeam", ID_acbeam},
              {"accolumn", ID_accolumn},
              {"acplate", ID_acplate},
          });
    t.add(kOwnerDoc, CommandKind::Run,
          {
              {"rcrun", ID_rcrun},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"interactiondiagram", ID_interactiondiagram},
              {"rcenvelopediagram", "rcenvdiagram", ID_rcenvelopediagram},
              {"rcenvelopecontour", "rcenvcontour", ID_rcenvelopecontour},
          });
    // Steel Design
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"smaterial", "smat", ID_smaterial},
              {"smodel", ID_smodel},
              {"smember", ID_smember},
              {"sectionpool", ID_sectionpool},
              {"sexclude", ID_sexclude},
              {"smemberdata", ID_smemberdata},
              {"sresult", ID_sresult},
              {"qtally", ID_qtally},
              {"sdesign", ID_sdesign},
          });
    t.add(kOwnerView, CommandKind::PickAssign,
          {
              {"asmember", ID_asmember},
          });
    t.add(kOwnerDoc, CommandKind::Run,
          {
              {"srun", ID_srun},
          });
    // Settings
    t.add(kOwnerDoc, CommandKind::Ordinary,
          {
              {"unit", "un", ID_unit},
              {"dataoption", "dataopt", ID_dataoption},
              {"neworigin", "neworg", ID_neworigin},
              {"verticalaxis", ID_verticalaxis},
              {"color", "colour", ID_color},
              {"unitconversion", "unitconvert", ID_unitconversion},
              {"calculator", "calc", ID_calculator},
              {"texteditor", ID_texteditor},
              {"clearcommandhistory", "clearcmdhistory", ID_clearcommandhistory},
          });
    t.add(kOwnerView, CommandKind::Ordinary,
          {
              {"graphicscale", "gscale", ID_graphicscale},
          });
    t.add(kOwnerFrame, CommandKind::Ordinary,
          {
              {"preference", "prefer", ID_preference},
              {"acceleration", ID_acceleration},
              {"commandhistory", "cmdhistory", ID_commandhistory},
              {"maintoolbar", "mainbar", ID_maintoolbar},
              {"viewtoolbar", "viewbar", ID_viewtoolbar},
              {"edittoolbar", "editbar", ID_edittoolbar},
              {"inputtoolbar", "inputbar", ID_inputtoolbar},
              {"outputtoolbar", "outputbar", ID_outputtoolbar},
              {"commandbar", "cmdbar", ID_commandbar},
              {"statusbar", ID_statusbar},
          });
    // Window
    t.add(kOwnerFrame, CommandKind::Ordinary,
          {
              {"windownew", "wnew", ID_windownew},
              {"windowclose", "wclose", ID_windowclose},
              {"windowcloseall", "wcloseall", ID_windowcloseall},
              {"windowhorizontal", "wh", ID_windowhorizontal},
              {"windowvertical", "wv", ID_windowvertical},
              {"windowcascade", "wc", ID_windowcascade},
          });
    // Help
    t.add(kOwnerFrame, CommandKind::Ordinary,
          {
              {"manual", "man", ID_manual},
              {"verification", "ver", ID_verification},
              {"commandlist", "?", ID_commandlist},
          });
    return t.finish();
}

} // namespace

const std::vector<CommandEntry>& CommandTable()
{
    static const std::vector<CommandEntry> table = build_table();
    return table;
}

const std::vector<CommandEntry>& g_CommandTable = CommandTable();

const CommandEntry* FindCommandRow(std::string_view name)
{
    for (const CommandEntry& entry : CommandTable())
        if (entry.m_strName == name)
            return &entry;
    return nullptr;
}

const CommandEntry* FindCommandRowById(int id)
{
    for (const CommandEntry& entry : CommandTable())
        if (entry.m_nID == id)
            return &entry;
    return nullptr;
}

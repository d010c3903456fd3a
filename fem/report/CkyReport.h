// The model report: the model's input and results as one HTML file beside the model, "<base>.htm", written
// either as HTML tables or as fixed-width text in "pre" blocks.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fem/model/kyCombResult.h"
#include "tools/kyReport.h"

class CkyStruct;
struct kyCaseLoad;

// One row of a load table: its HTML cells and its plain line (half a line in a paired table).
struct kyLoadRow {
    std::vector<std::string> cells;
    std::string plain;
};

struct kyLoadTable {
    std::vector<std::pair<const char*, int>> columns; // HTML heading and width in per cent
    const char* header = "";
    const char* dashes = "";
    bool paired = false; // two records a row
    std::vector<kyLoadRow> rows;
};
struct kyCoupledSpring;

// A column of a result table and the table: HTML headings and widths, plain header, dashes and fields.
struct kyReportColumn {
    const char* heading;
    int percent; // HTML width
    int width;   // plain field width
    int gap = 1; // plain blanks before the field
};
struct kyReportLayout {
    std::vector<kyReportColumn> columns;
    const char* header;
    const char* dashes;
};

class CkyReport {
public:
    CkyReport();
    CkyReport(const CkyReport&) = delete;
    CkyReport& operator=(const CkyReport&) = delete;

    kyReport m_Report;
    std::ofstream m_File;
    CkyStruct* m_pStruct = nullptr;
    bool m_bHasStaticResults = false;
    bool m_bHasEigenResults = false;
    bool m_bHasSpectrumResults = false;
    // The program's version as its About box shows it ("Version 0.1 (Build 0.1.0)"), for the title; the
    // program sets it, the engine alone leaves it empty.
    std::string m_strProgramVersion;

    // "<base>.htm" of m_pStruct.
    std::string ReportFileName() const;
    // The report goes to a temporary file beside the target, renamed over it only once complete, so an
    // earlier report is never left half overwritten. False after "Error opening file %s" was shown.
    bool open_file();
    void close_file();
    // True when the whole report reached its file. False when the file could not be opened or written (said
    // to the user) or a section failed (m_strError holds why, nothing is said: the caller repairs the model
    // and says it); no report file is left then and the file is closed.
    bool run_report();
    // Why the last run_report failed; empty after a success.
    const std::string& LastError() const { return m_strError; }
    // The last run_report met model data it could not find, as opposed to results it could not reduce.
    bool DataDamaged() const { return !m_strError.empty() && !m_bResultsUnreduced; }

    void endline();
    void separator();

    void list_general_info();
    void list_units();
    void list_materials();
    void list_sections();
    void list_thicknesses();
    void list_load_cases();
    void list_load_combinations();
    void list_miscellaneous();
    void list_nodes();
    void list_beams();
    void list_shell4s();
    void list_bricks();
    void list_supports();
    void list_multi_dof_constraints();
    void list_nodal_springs();
    void list_nodal_coupled_springs();
    void list_beam_springs();
    void list_shell4_springs();
    void list_releases();
    void list_diaphragms();
    void list_nodal_loads();
    void list_beam_point_loads();
    void list_beam_linear_loads();
    void list_beam_thermal_loads();
    void list_shell4_surface_loads();
    void list_shell4_thermal_loads();
    void list_brick_thermal_loads();
    void list_additional_nodal_masses();
    void list_area_loads();

    void list_nodal_displacements();
    void list_support_reactions();
    void list_multi_dof_constraint_forces();
    void list_nodal_spring_reactions();
    void list_nodal_coupled_spring_reactions();
    void list_beam_spring_reactions();
    void list_shell4_spring_reactions();
    void list_beam_end_forces_moments();
    void list_beam_segmental_forces_moments();
    void list_beam_segmental_deflections();
    void list_shell4_bending_forces_moments();
    void list_shell4_bending_principal_forces_moments();
    void list_shell4_membrane_forces();
    // face 0 top, 1 bottom
    void list_shell4_stresses(int face);
    void list_shell4_principal_stresses();
    void list_brick_stresses();
    void list_brick_principal_stresses();
    void list_eigen_values();
    void list_eigen_vectors();
    void list_participation_factors();
    // direction 0 X, 1 Y, 2 Z
    void list_modal_displacements(int direction);
    void list_inertial_forces(int direction);

private:
    // The 21 terms of a coupled spring as seven lines of three.
    std::string get_coupled_string_values(const kyCoupledSpring& spring, bool htmlForm) const;
    void list_element_springs(bool lineSprings);
    // The selection flags of the member or shell a spring or its reaction belongs to; throws when missing.
    int spring_element_status(bool lineSprings, int number) const;
    // The load sections: a sub-heading and a table for each reported load case that has loads of the kind.
    void write_case_loads(const char* anchor, const char* title, const std::string& units, bool closeUnits,
                          bool (*has)(const kyCaseLoad&), const std::function<kyLoadTable(const kyCaseLoad&)>& table);
    void write_load_table(const kyLoadTable& table);
    kyLoadTable nodal_table() const;
    kyLoadRow nodal_row(int node, int direction, double value) const;
    // 0 members, 1 shell4s, 2 bricks.
    void list_thermal_loads(int kind);
    void set_table();
    void write_cell(std::string_view text, int width, const char* color, const char* align);
    void write_row2(std::string_view text1, std::string_view text2, int width1, int width2, const char* color,
                    const char* align);

    void write_head();
    void write_index();
    void write_sections();
    void heading(const char* anchor, const char* text);
    void header_row(std::initializer_list<std::pair<const char*, int>> columns);
    // One data row of already escaped cell texts, shaded or not.
    void data_row(std::initializer_list<std::string_view> cells, bool shaded);
    void pre_open();
    void pre_close();
    bool html() const { return m_Report.bHtml != 0; }
    // Precision and letter of a category's display format, and its unit label; out-of-range indices are
    // clamped so that no model value can reach a printf format.
    int precision(int category) const;
    char letter(int category) const;
    std::string unit(int category) const;

    // The result tables (CkyReportResults.cpp).
    void result_heading(const char* anchor, const char* title, const std::string& units);
    void result_end(bool lineAfterBlocks);
    // Title and table of every combination whose report flag is set; rows(result, row) writes its rows, row
    // counting them for the shading. lineAfterBlocks: an empty plain line after each block and the last.
    void comb_blocks(const kyReportLayout& layout, bool lineAfterBlocks,
                     const std::function<void(const kyCombResult&, int&)>& rows);
    void table_open(const kyReportLayout& layout);
    void table_close();
    // HTML: one row, cells missing at the end left empty, shaded when row is odd; row is counted. Plain: the
    // given cells in their fields, and a line end unless lineEnd is false.
    void result_row(const kyReportLayout& layout, const std::vector<std::string>& cells, int& row, bool lineEnd = true);
    // An HTML row of empty cells.
    void blank_row(const kyReportLayout& layout, bool shaded);
    std::string number(int category, double value) const;
    std::vector<std::string> numbers(int category, const double (&values)[6]) const;
    // round_off with the model's tolerance first.
    std::string rounded(int category, double value) const;
    // Node and six values per record, the first three of category c1 and the last three of c2; records of
    // unselected nodes left out under "selected only".
    void six_value_rows(const kyReportLayout& layout, const std::vector<kyResult6Val>& records, int c1, int c2,
                        bool round, int& row);
    static kyReportLayout six_value_layout(const char* const (&names)[7], const char* header);
    // A member's row of forces after its first two cells.
    std::vector<std::string> member_forces(std::string member, std::string where, const kyVMD& v) const;
    // A row per station of every reported member, cells(member text, distance text, station) giving its cells,
    // and a separator after each member.
    void station_tables(const kyReportLayout& layout,
                        const std::function<std::vector<std::string>(std::string, std::string, const kyVMD&)>& cells);
    void nodal_result_section(const char* anchor, const char* title, const std::string& units,
                              std::vector<kyResult6Val> kyCombResult::*list, const char* const (&names)[7],
                              const char* header, int c1, int c2, bool round);
    void element_spring_reactions(bool lineSprings);
    // One table per mode of six values at the nodes (CkyReportModes.cpp).
    void mode_tables(const char* anchor, const char* title, const std::string& units,
                     const std::vector<std::pair<double, const std::vector<kyResult6Val>*>>& modes,
                     const char* const (&names)[7], const char* header, int c1, int c2);
    // The shell and brick tables (CkyReportElements.cpp): cells(record, location) gives a location's values.
    template <typename Stress, typename Element>
    void element_results(const char* anchor, const char* title, const std::string& units, const char* banner,
                         const kyReportLayout& layout, std::vector<Stress> kyCombResult::*list,
                         const std::vector<Element>& elements,
                         const std::function<std::vector<std::string>(const Stress&, int)>& cells);

    std::string m_strTempFile;
    std::string m_strError;
    bool m_bResultsUnreduced = false;
};

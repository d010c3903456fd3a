// The model report: the model's input and results as one HTML file beside the model, "<base>.htm", written
// either as HTML tables or as fixed-width text in "pre" blocks.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    // The selected sections that apply to the model but that this version does not write yet.
    std::vector<std::string> UnwrittenSections() const;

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

private:
    // The 21 terms of a coupled spring as seven lines of three.
    std::string get_coupled_string_values(const kyCoupledSpring& spring, bool htmlForm) const;
    void list_element_springs(bool lineSprings);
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

    std::string m_strTempFile;
    std::string m_strError;
};

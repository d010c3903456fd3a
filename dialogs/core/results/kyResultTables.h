// The content of the shell, brick and concrete design result tables without any grid: column headers with
// their unit labels and design widths, the row count and the text and colour of every written cell. The
// results grid shows a table as it stands; the report can write the same content.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class CkyStruct;

struct kyResultTable {
    // Text colours as 0xRRGGBB; kDefaultColor leaves the grid's own.
    static constexpr int kDefaultColor = -1;
    static constexpr int kBlack = 0x000000;
    static constexpr int kRed = 0xFF0000;

    struct Cell {
        std::string text;
        int color = kDefaultColor;
    };

    // False when no grid is set up: no results, or a refusal (already shown to the user).
    bool built = false;
    std::vector<std::string> headers;
    std::vector<int> widths; // design widths, one per column
    int rows = 0;
    std::map<std::pair<int, int>, Cell> cells; // by (row, column), both from 1

    void Set(int row, int col, std::string text, int color = kDefaultColor);
    // Empty for a cell never written.
    const std::string& Text(int row, int col) const;
    int Color(int row, int col) const;
};

// Four-node shells (comb: a combination index, or -1 for the response-spectrum modal combination where
// the table takes it).
kyResultTable Shell4_ForceMoments(const CkyStruct& m, int comb);
kyResultTable Shell4_Nodal_Resultants(const CkyStruct& m, int comb);
kyResultTable Shell4_Principal_ForceMoments(const CkyStruct& m, int comb);
kyResultTable Shell4_Stresses(const CkyStruct& m, int comb, int face); // face 0 top, 1 bottom
kyResultTable Shell4_Principal_Stresses(const CkyStruct& m, int comb);
kyResultTable Shell4_WoodArmerMoments(const CkyStruct& m);

// Eight-node bricks.
kyResultTable Brick_Stresses(const CkyStruct& m, int comb);
kyResultTable Brick_Principal_Stresses(const CkyStruct& m, int comb);

// Concrete design.
kyResultTable Beam_Envelop(const CkyStruct& m);
kyResultTable Beam_Concrete_Design(const CkyStruct& m);
kyResultTable Column_Concrete_Design(const CkyStruct& m);
kyResultTable Concrete_Shear_Design(const CkyStruct& m);
kyResultTable Plate_Concrete_Design(const CkyStruct& m);

/*
 * Checks what the steel check writes as HTML as well as the numbers it computes. A calculation
 * with printing off gives the reference results, the same loads are then printed into a string
 * stream, and the text is searched for verdicts, equation values and picture names that must agree
 * with the object's getters. Further tests call the small print functions directly and compare
 * their exact text, and run a calculation with the pictures absent. ProblemPrintArea writes its
 * closing text when it is destroyed, so the stream is read after its scope ends.
 */
#include <regex>

#include "steel/CAiscDesignI.h"
#include "steel/tests/kySteelTesting.h"
#include "tools/sections/kvsSectionBinary.h"

using SteelProcedure = SteelTest;

namespace {

// The defaulted comparison is exact, without a tolerance: printing must leave each double
// identical, and a NaN in any of them makes two results unequal.
struct Results {
    double phiPn, phiMnx, phiMny, phiVnx, phiVny, ratio, vx, vy;
    bool operator==(const Results&) const = default;
};

Results results(const CAiscDesign& d)
{
    return {d.GetPhiPn(),  d.GetPhiMnx(),           d.GetPhiMny(),  d.GetPhiVnx(),
            d.GetPhiVny(), d.GetInteractionRatio(), d.GetVxRatio(), d.GetVyRatio()};
}

// Every <div> is closed in order and nothing else is left open.
bool divs_balance(const std::string& html)
{
    int depth = 0;
    // The increment steps past the '<' just examined, otherwise find would return the same
    // position forever.
    for (std::size_t p = 0; (p = html.find('<', p)) != std::string::npos; ++p) {
        if (html.compare(p, 4, "<div") == 0)
            ++depth;
        else if (html.compare(p, 6, "</div>") == 0 && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The value written after an equation picture.
std::string value_after(const std::string& html, const std::string& image)
{
    // The dots of a picture name are escaped so that they match just a dot. The captured value
    // ends at a space or '<', so for "= 36 ksi</div>" it is "36", without the unit.
    const std::regex re("<img src=\"Images/" + std::regex_replace(image, std::regex("\\."), "\\.") +
                        "\" align=\"middle\">\n<div class = \"equation-value\"> = ([^ <]+)");
    std::smatch m;
    return std::regex_search(html, m, re) ? m[1].str() : "";
}

} // namespace

TEST_F(SteelProcedure, OneCheckWritesAWellFormedBlockWithTheObjectsNumbers)
{
    auto d = make("W14X99");
    ASSERT_TRUE(d);
    d->SetGeneralParameters(true, true);
    d->SetColumnSlenderness(1, 1, 168, 168);
    d->SetLateralTorsionalProperty(1.0, 168);
    d->SetDeflectionParameters(240, 360, 0.5, -0.6, 240);

    // The same object takes both load cases, so the second pass also shows that a verdict changes
    // from OK to NG when only the loads change.
    for (const auto& [Pu, Mux, verdict] : {std::tuple{400.0, 150.0, "Axial-Flexural Strength: OK"},
                                           std::tuple{900.0, 400.0, "Axial-Flexural Strength: NG"}}) {
        SCOPED_TRACE(verdict);
        d->SetLoads(Pu, Mux, 40, 1.0, 1.0, 30, 10);
        d->SetPrint(false);
        d->Calculate();
        // Taken with printing off, this is the reference for both the printed run and the later
        // silent run with a stream set.
        const Results silent = results(*d);

        std::ostringstream html;
        d->SetPrint(true);
        d->SetPrintFile(&html);
        {
            // The inner scope ends the area before the text is read, because the closing div and
            // the page break come from its destructor.
            ProblemPrintArea area(&html, "Member 7 <B1>");
            d->Calculate();
        }
        EXPECT_EQ(results(*d), silent);
        const std::string text = html.str();
        EXPECT_TRUE(divs_balance(text));
        EXPECT_NE(text.find(verdict), std::string::npos);
        EXPECT_NE(text.find("Member 7 &lt;B1&gt; - using AISC 360-10 LRFD Method"), std::string::npos);
        const std::string end = "</div>\n<div class=\"page-break\"></div>\n";
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        EXPECT_EQ(value_after(text, "Mcx.png"), kvsSectionBinary::format_g(d->GetPhiMnx()));
        EXPECT_EQ(value_after(text, "Mcy.png"), kvsSectionBinary::format_g(d->GetPhiMny()));
        EXPECT_EQ(value_after(text, "phi_c_Pn.png"), kvsSectionBinary::format_g(d->GetPhiPn()));
        EXPECT_EQ(value_after(text, "Eq.H1-1a.png"), kvsSectionBinary::format_g(d->GetInteractionRatio()));
        EXPECT_NE(text.find("Magnified Mux = Mux * B1 = " + kvsSectionBinary::format_g(d->GetB1x() * Mux)),
                  std::string::npos);
        // With a factor of exactly 1 the magnified moment would equal Mux, and the text check
        // above could not tell whether B1 was applied.
        EXPECT_GT(d->GetB1x(), 1.0);
        // The deflection verdicts use the absolute ratio: 0.5 / 1 and 0.6 / (240 / 360).
        EXPECT_NE(text.find("Total Deflection Ratio = (Total Dy * Deflection Adjustment Ratio) / (Total "
                            "Deflection Limit)  = 0.5 <br/>"),
                  std::string::npos);
        EXPECT_NE(text.find("<div class=\"success\">Total Load Deflection: OK</div>"), std::string::npos);
        EXPECT_NE(text.find("<div class=\"success\">Live Load Deflection: OK</div>"), std::string::npos);

        // Every picture is named with '/' and exists among the built pictures.
        const std::regex img("<img src=\"([^\"]+)\"");
        int images = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), img); it != std::sregex_iterator(); ++it) {
            const std::string src = (*it)[1];
            ASSERT_EQ(src.rfind("Images/", 0), 0u) << src;
            EXPECT_TRUE(std::filesystem::is_regular_file(host.ProgramDataFolder() / src)) << src;
            ++images;
        }
        // If the pattern matched nothing, the loop above would pass without checking a picture;
        // this bound rules that out.
        EXPECT_GT(images, 40);
        EXPECT_TRUE(host.messages.empty()) << messages();

        // Printing off with the stream still set: the same numbers, nothing written.
        std::ostringstream none;
        d->SetPrintFile(&none);
        d->SetPrint(false);
        d->Calculate();
        EXPECT_EQ(results(*d), silent);
        EXPECT_EQ(none.str(), "");
    }
}

TEST_F(SteelProcedure, FragmentsAndTheirNumbers)
{
    CAiscDesignI d;
    std::ostringstream out;
    d.SetPrintFile(&out);
    // Returns what was written since the last call and empties the stream, so each expectation
    // sees the output of its own print calls.
    auto take = [&] {
        std::string s = out.str();
        out.str("");
        return s;
    };
    d.PrintResult("Shear", 1.0);
    EXPECT_EQ(take(), "<div class=\"success\">Shear: OK</div>\n");
    // The limit is inclusive: a ratio of 1.0 is OK, and 1.0001 is already NG.
    d.PrintResult("Shear", 1.0001);
    EXPECT_EQ(take(), "<div class=\"fail\">Shear: NG</div>\n");
    d.PrintEquationValue("Eq.E3-1.png", 0.5, nullptr);
    EXPECT_EQ(take(), "<img src=\"Images/Eq.E3-1.png\" align=\"middle\">\n"
                      "<div class = \"equation-value\"> = 0.5</div><br/>\n");
    d.PrintEquationValue("Eq.E3-1.png", 36, "ksi");
    EXPECT_EQ(take(), "<img src=\"Images/Eq.E3-1.png\" align=\"middle\">\n"
                      "<div class = \"equation-value\"> = 36 ksi</div><br/>\n");
    d.PrintLine("Pn", 1234567, "kips");
    EXPECT_EQ(take(), "Pn = 1.23457e+06 kips<br/>\n");
    // An empty unit still leaves the space after the value, whereas the null unit above leaves
    // none. 1234567 shows the rounding to six significant digits.
    d.PrintEquationValue("Eq.E3-1.png", 1234567, "");
    EXPECT_NE(take().find("> = 1.23457e+06 </div>"), std::string::npos);

    // A shape outside the families writes the name, the area and the nine common items only.
    kySect_AISC ts;
    ts.AISC_Manual_Label = "TS4X4X1/4";
    ts.A = 3.5;
    d.SetSectionRecord(ts, kyAISC_TS);
    d.PrintSection();
    const std::string section = take();
    EXPECT_EQ(section.rfind("Section TS4X4X1/4<br/>\nA = Ag = 3.5 in^2; &nbsp\n<br/>\nZx = 0 in^3", 0), 0u);
    // Three line ends come from the name, the area and the break, and nine from the common items,
    // which makes 12.
    EXPECT_EQ(std::count(section.begin(), section.end(), '\n'), 12);
    EXPECT_EQ(section.substr(section.size() - 18), "J = 0 in^4; &nbsp\n");

    d.SetPrint(false);
    d.PrintSection();
    d.PrintImage("none.png");
    EXPECT_EQ(take(), "");
    EXPECT_TRUE(host.messages.empty());

    // One area ends by delete and the other by leaving its scope; each must write its closing
    // block once, hence two breaks.
    ProblemPrintArea* first = new ProblemPrintArea(&out, "A");
    delete first;
    {
        ProblemPrintArea second(&out, "B");
    }
    const std::string blocks = take();
    std::size_t breaks = 0;
    for (std::size_t p = 0; (p = blocks.find("</div>\n<div class=\"page-break\"></div>\n", p)) != std::string::npos;
         ++p)
        ++breaks;
    EXPECT_EQ(breaks, 2u);
}

TEST_F(SteelProcedure, MissingPicturesAreReportedOnce)
{
    host.programData = folder.path() / "no-pictures";
    std::filesystem::create_directories(host.programData);
    // The section tables are copied from a default host's folder because this host already points
    // at the new one. Without them make() would have no table to read there, and the pictures are
    // left out on purpose.
    std::filesystem::copy(kyHeadlessHost().ProgramDataFolder() / "aisc14u.idx", host.programData);
    std::filesystem::copy(kyHeadlessHost().ProgramDataFolder() / "aisc14u.tbl", host.programData);
    auto d = make("W18X50");
    ASSERT_TRUE(d);
    std::ostringstream html;
    d->SetPrintFile(&html);
    d->SetPrint(true);
    d->SetLoads(10, 100, 0, 1, 1, 0, 0);
    d->Calculate();
    // The second calculation meets the same missing pictures again, yet the message count must
    // stay at one.
    d->Calculate();
    ASSERT_EQ(host.messages.size(), 1u) << messages();
    EXPECT_EQ(host.messages[0].text.rfind("cannot find file Images/", 0), 0u);
    EXPECT_NE(html.str().find("Axial-Flexural Strength: OK"), std::string::npos);
}

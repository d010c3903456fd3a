// Grid dialogs that have no New Rows button, or whose caption is not a string of the table, open without
// complaints about missing strings or controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyBoundaryTables.h"
#include "dialogs/core/tables/kyMassTables.h"
#include "dialogs/core/tables/kyThicknessTables.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyUnit.h"

namespace {

// Only the controls that the dialog shows: OK, Cancel, Print and Save, and New Rows where rows can be added.
kyScriptedDialogPort PortFor(const kyTableBinding& table)
{
    kyScriptedDialogPort port;
    port.AddGridControls();
    if (!table.Describe().canAddRows) {
        port.itemTexts.erase(kyIDC_NEW_ROWS);
        port.itemTexts.erase(kyIDC_ROW_COUNT);
    }
    return port;
}

TEST(TableStrings, DialogsOpenWithoutStringTableComplaints)
{
    std::vector<kyNd> nodes = {node(1, 0, 0, 0), node(2, 1, 0, 0)};
    const std::vector<kyNdLoad> calculated = {nodal(2, 0, 0.5)};
    std::vector<kyLevel> levels(1);
    std::vector<kyCoupledSpring> springs;
    const kyUnit unit;

    struct Case {
        const char* name;
        std::function<std::unique_ptr<kyTableBinding>()> make;
        std::string caption;
    };
    const Case cases[] = {
        {"calculated masses",
         [&] {
             auto t = std::make_unique<kyCombMassTable>();
             t->m_strCombination = "Dead+Live";
             t->m_pNodes = &nodes;
             t->m_pMasses = &calculated;
             return std::unique_ptr<kyTableBinding>(std::move(t));
         },
         "Calculated Masses [Load Comb: Dead+Live]"},
        {"levels",
         [&] {
             auto t = std::make_unique<kyLevelTable>();
             t->m_pLevels = &levels;
             return std::unique_ptr<kyTableBinding>(std::move(t));
         },
         "Levels"},
        {"coupled springs",
         [&] {
             auto t = std::make_unique<kyCoupledSpringTable>();
             t->m_pNodes = &nodes;
             t->m_pCoupledSprings = &springs;
             return std::unique_ptr<kyTableBinding>(std::move(t));
         },
         "Coupled Springs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kyTableBinding> table = c.make();
        table->m_pUnit = &unit;
        kyScriptedDialogPort port = PortFor(*table);
        table->Open(port);
        EXPECT_EQ(port.caption, c.caption);
        EXPECT_TRUE(port.debug.empty()) << port.debug.front();
    }
}

} // namespace

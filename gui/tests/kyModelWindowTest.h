// A program test on one bundled model's window: the model opened from a copy, the toolkit let to settle, node
// positions on the screen and clicks on them.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/utils.h>

#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainView.h"
#include "gui/tests/kyWxProgramTest.h"

struct kyModelWindowTest : kyWxProgramTest {
    static void settle()
    {
        for (int i = 0; i < 30; ++i) {
            wxYield();
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
    }
    // The window of a copy of examples/<name>; null when it did not open.
    CMainView* OpenExample(const std::string& name)
    {
        const std::filesystem::path model = folder.path() / name;
        std::filesystem::copy_file(kyExampleModel(name.c_str()), model);
        if (!app.StartUp({model.string()}, false))
            return nullptr;
        settle();
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            for (wxView* v : d->GetViewsVector())
                if (auto* mv = dynamic_cast<CMainView*>(v))
                    return mv;
        return nullptr;
    }
    static wxPoint at(CMainView& v, int node)
    {
        const kyNd& n = v.Core()->Doc().m_Nodes[static_cast<std::size_t>(node - 1)];
        const kyWinPoint w = v.Core()->Project(kyPoint(n.x, n.y, n.z));
        return wxPoint(static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)));
    }
    static void click(CMainView& v, wxPoint p)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(p);
        down.SetLeftDown(true);
        v.OnMouse(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(p);
        v.OnMouse(up);
    }
};

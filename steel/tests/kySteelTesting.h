// What the steel tests share: a host that reads the tables and pictures the build made beside the test
// program (never a user's own), a fresh shape table manager, and a check object of a named shape.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "steel/CAiscDesign.h"
#include "steel/CSteelDesignManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

class SteelTest : public ::testing::Test {
protected:
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        CSteelDesignManager::ResetInstance();
        CAiscDesign::ResetMissingImageReport();
    }
    void TearDown() override { CSteelDesignManager::ResetInstance(); }

    struct Deleter {
        void operator()(CAiscDesign* d) const { CSteelDesignManager::Instance()->DeleteAiscDesign(d); }
    };
    using Design = std::unique_ptr<CAiscDesign, Deleter>;

    // A check of the shape, printing off, Fy = 50 ksi.
    Design make(const std::string& name, double Fy = 50)
    {
        Design d(CSteelDesignManager::Instance()->CreateAiscDesign(name));
        if (d) {
            d->SetPrint(false);
            d->SetMaterial(Fy);
        }
        return d;
    }
    std::string messages() const
    {
        std::string all;
        for (const auto& m : host.messages)
            all += m.text + "|";
        return all;
    }
};

// Relative closeness to a published value given to three significant figures.
inline ::testing::AssertionResult Near3(double actual, double published, double rel = 0.005)
{
    if (std::abs(actual - published) <= rel * std::abs(published))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << rel * 100 << "% of " << published;
}

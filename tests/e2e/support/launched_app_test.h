#pragma once

#include <gtest/gtest.h>

#include <iostream>

#include "support/app_launcher.h"

namespace tavix::e2e {

// The fixture of the programs that run the real program as a process of its
// own; what it printed follows a failed test.
class LaunchedAppTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure())
            std::cerr << m_app.output().toStdString() << std::endl;
    }

    AppLauncher m_app;
};

}  // namespace tavix::e2e

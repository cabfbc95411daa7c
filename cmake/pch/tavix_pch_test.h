// Precompiled for the GoogleTest programs: the core set plus GoogleTest and
// the Qt Test helpers most tests use.
#pragma once

#include "tavix_pch_core.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

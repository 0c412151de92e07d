#pragma once

#include "app/Platform.h"
#include "platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

// The headless window system (or a recording kind of it), installed for the
// test's lifetime. Members of the fixtures built on it go before it.
template <class PlatformType = HeadlessPlatform>
class PlatformFixture : public ::testing::Test {
protected:
	PlatformFixture() : previous(Platform::Install(&platform)) {}
	~PlatformFixture() override { Platform::Install(previous); }

	PlatformType platform;
	Platform* previous;
};

// The headless window system together with its scripted alerts.
class HeadlessTest : public PlatformFixture<> {
protected:
	HeadlessTest() : previousAlerts(AlertHandler::Install(&platform.Alerts())) {}
	~HeadlessTest() override { AlertHandler::Install(previousAlerts); }

	AlertHandler* previousAlerts;
};

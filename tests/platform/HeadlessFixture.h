#pragma once

#include "app/Platform.h"
#include "platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

// Every test here runs on the headless window system, installed for the
// test's lifetime together with its scripted alerts.
class HeadlessTest : public ::testing::Test {
protected:
	HeadlessTest()
		: previous(Platform::Install(&platform)), previousAlerts(AlertHandler::Install(&platform.Alerts()))
	{
	}
	~HeadlessTest() override
	{
		AlertHandler::Install(previousAlerts);
		Platform::Install(previous);
	}

	HeadlessPlatform platform;
	Platform* previous;
	AlertHandler* previousAlerts;
};

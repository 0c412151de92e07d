/*
 * Checks what the user gets to see when an error is shown, an exception displays itself or a
 * question is asked. A RecordingAlerts made at the start of a test collects the requests in its
 * vector, so it has to exist before the call that raises one. The size is asserted before an
 * element is read, because a missing alert would otherwise mean indexing an empty vector.
 */
#include "foundation/Confirmer.h"
#include "foundation/Error.h"
#include "foundation/InternalException.h"
#include "foundation/OSException.h"
#include "tests/support/RecordingAlerts.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

TEST(Alerts, ShowErrorIsAnInfoAlertWithOneOKButton)
{
	RecordingAlerts alerts;
	// The slice covers 4 of the 9 bytes, so the alert must go by its length and not read on to the
	// terminator.
	Error::ShowError(string_slice("Disk full", 4));
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].title, "Tarnwick");
	EXPECT_EQ(alerts.alerts[0].text, "Disk");
	EXPECT_EQ(alerts.alerts[0].buttons, std::vector<std::string>{"OK"});
	EXPECT_EQ(alerts.alerts[0].icon, AlertRequest::Info);
	EXPECT_EQ(alerts.alerts[0].escapeButton, 0);
}

TEST(Alerts, OSExceptionShowsTheReasonOnlyWhenThereIsACode)
{
	RecordingAlerts alerts;
	// Code 0 means no system reason, so the text stands alone; ENOENT adds the strerror text in
	// parentheses.
	OSException("Couldn't open file.", 0).Display();
	OSException("Couldn't open file.", ENOENT).Display();
	ASSERT_EQ(alerts.alerts.size(), 2u);
	EXPECT_EQ(alerts.alerts[0].text, "Couldn't open file.");
	EXPECT_EQ(alerts.alerts[1].text, std::string("Couldn't open file. (") + strerror(ENOENT) + ")");
}

TEST(Alerts, InternalExceptionShowsItsDescription)
{
	RecordingAlerts alerts;
	InternalException e("TextSpan::Append: Not the same Text.");
	EXPECT_EQ(e.Description(), "TextSpan::Append: Not the same Text.");
	e.Display();
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].text, "TextSpan::Append: Not the same Text.");
}

TEST(Alerts, ConfirmAsksWithWarningIconAndReturnsTheAnswer)
{
	RecordingAlerts alerts;
	// The reply is set before Confirm asks. Buttons count from 0, so 2 is "Save", while "Don’t
	// Save" is button 1 and supplies the shortcut "d".
	alerts.Answer(2);
	int answer =
		Confirmer::Confirm("\"Notes has unsaved changes.  Close it anyway?", "Cancel", "Don\u2019t Save", "Save");
	EXPECT_EQ(answer, 2);
	ASSERT_EQ(alerts.alerts.size(), 1u);
	const AlertRequest& request = alerts.alerts[0];
	EXPECT_EQ(request.title, "Tarnwick");
	EXPECT_EQ(request.icon, AlertRequest::Warning);
	EXPECT_EQ(request.buttons, (std::vector<std::string>{"Cancel", "Don\u2019t Save", "Save"}));
	EXPECT_EQ(request.escapeButton, 0);
	EXPECT_EQ(request.button1Shortcut, "d");
}

TEST(Alerts, SecondButtonShortcut)
{
	struct Case {
		const char* button1;
		std::string shortcut;
	} cases[] = {
		{"Don\u2019t Save", "d"},
		{"Save", "s"},
		{"ok", "o"},
		{"\u00c9crire", "\u00c9"},  // only A-Z fold
		{nullptr, ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Confirmer::ShortcutFor(c.button1), c.shortcut) << (c.button1 ? c.button1 : "null");
}

TEST(Alerts, ConfirmWithFewerButtons)
{
	RecordingAlerts alerts;
	// With one button there is no button 1 to take a shortcut from, so the shortcut stays empty.
	EXPECT_EQ(Confirmer::Confirm("Really?", "No"), 0);
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].buttons, std::vector<std::string>{"No"});
	EXPECT_EQ(alerts.alerts[0].button1Shortcut, "");
}

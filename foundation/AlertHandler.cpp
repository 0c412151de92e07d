/*
 * Keeps the process-wide alert handler in one atomic pointer, where null stands for a built-in
 * handler that prints to standard error.
 */
#include "AlertHandler.h"

#include <atomic>
#include <cstdio>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

class StandardErrorAlerts : public AlertHandler {
public:
	int RunAlert(const AlertRequest& request) override
	{
		fprintf(stderr, "%s: %s\n", request.title.c_str(), request.text.c_str());
		return 0;
	}
};

StandardErrorAlerts defaultHandler;
std::atomic<AlertHandler*> installed{nullptr};

}  // namespace

AlertHandler* AlertHandler::Install(AlertHandler* handler)
{
	return installed.exchange(handler);
}

AlertHandler& AlertHandler::Current()
{
	// Loaded once, so the test and the dereference use the same pointer.
	AlertHandler* handler = installed.load();
	return handler ? *handler : defaultHandler;
}

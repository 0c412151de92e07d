/*
 * Keeps one process-wide pointer to the running application and passes the loop's start and end on
 * to Platform. The constructor registers the object and the destructor withdraws it, so Current
 * gives null outside that span.
 */
#include "Application.h"

#include "Platform.h"
#include "Window.h"
#include "foundation/InternalException.h"

#include <atomic>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {
std::atomic<Application*> current{nullptr};
}

Application::Application(const std::string& signature) : signature(signature)
{
	Application* expected = nullptr;
	// The exchange succeeds only while nothing is registered, so two threads can't both register
	// an application.
	if (!current.compare_exchange_strong(expected, this) && useAssertions)
		throw InternalException("Application::Application: There is one application per program.");
}

Application::~Application()
{
	Application* self = this;
	current.compare_exchange_strong(self, nullptr);
}

Application* Application::Current()
{
	return current.load();
}

int Application::Run(int argc, char** argv)
{
	return Platform::Current().RunApplication(*this, argc, argv);
}

void Application::Quit()
{
	Platform::Current().QuitApplication();
}

int Application::CountWindows() const
{
	return Window::CountWindows();
}

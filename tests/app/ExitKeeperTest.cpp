#include "app/ExitKeeper.h"

#include <gtest/gtest.h>

namespace {

// Counts its deaths; a base besides the polymorphic one puts the object's
// start elsewhere than the pointer handed over.
struct Padding {
	long pad = 1;
};
struct Counted : Padding {
	explicit Counted(int* deaths) : deaths(deaths) {}
	virtual ~Counted() { ++*deaths; }
	int* deaths;
};
struct Derived : Counted {
	using Counted::Counted;
};

}  // namespace

TEST(ExitKeeper, DestroysWhatItIsGivenUnlessTheProcessEndsWithTheCommand)
{
	int deaths = 0;
	size_t before = ExitKeeper::KeptCount();
	ExitKeeper::Keep(std::make_unique<Counted>(&deaths));
	EXPECT_EQ(deaths, 1);
	EXPECT_EQ(ExitKeeper::KeptCount(), before);

	ExitKeeper::Allow(true);
	std::unique_ptr<Counted> kept = std::make_unique<Derived>(&deaths);
	ExitKeeper::Keep(std::move(kept));
	ExitKeeper::Keep(std::unique_ptr<Counted>());
	ExitKeeper::Allow(false);
	EXPECT_EQ(kept, nullptr);
	EXPECT_EQ(deaths, 1);
	EXPECT_EQ(ExitKeeper::KeptCount(), before + 1);
}

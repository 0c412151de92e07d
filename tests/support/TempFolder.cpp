/*
 * Makes a uniquely named folder, reads and writes files in it by name, and deletes the whole tree
 * on destruction.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
	if (!mkdtemp(pattern.data()))
		throw std::runtime_error("cannot make a temporary folder");
	path = pattern;
}

TempFolder::~TempFolder()
{
	// The error_code overloads keep the destructor from throwing. The owner's rights are added
	// back first, since a test may have taken them from the folder, which would block the removal.
	std::error_code ignored;
	std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
	std::filesystem::remove_all(path, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& contents) const
{
	std::ofstream(File(name), std::ios::binary) << contents;
}

std::string TempFolder::Read(const std::string& name) const
{
	std::ifstream in(File(name), std::ios::binary);
	std::stringstream buffer;
	buffer << in.rdbuf();
	return buffer.str();
}

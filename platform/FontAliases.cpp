#include "FontAliases.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool IsFile(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WithSlash(std::string folder)
{
	if (!folder.empty() && folder.back() != '/')
		folder += '/';
	return folder;
}

std::string ProgramFolder()
{
	std::vector<char> path(4096);
	ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
	if (length <= 0)
		return std::string();
	std::string program(path.data(), (size_t) length);
	size_t slash = program.rfind('/');
	return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

}  // namespace

std::string FontAliases::FindFile()
{
	return FindFileFor(ProgramFolder());
}

std::string FontAliases::FindFileFor(const std::string& programFolder)
{
	// The same places, in the same order, as the program's other data.
	if (const char* forced = getenv("TARNWICK_APP_DIRECTORY"); forced && *forced) {
		std::string path = WithSlash(forced) + fileName;
		return IsFile(path) ? path : std::string();
	}
	std::vector<std::string> folders;
	if (!programFolder.empty()) {
		folders.push_back(WithSlash(programFolder));
		folders.push_back(WithSlash(programFolder) + "../share/tarnwick/");
	}
#ifdef TARNWICK_INSTALL_DATADIR
	folders.push_back(WithSlash(TARNWICK_INSTALL_DATADIR));
#endif
	for (const std::string& folder : folders) {
		if (IsFile(folder + fileName))
			return folder + fileName;
	}
	return std::string();
}

bool FontAliases::Load(const std::string& path)
{
	// Adds to the configuration in use: the system's and the user's own
	// settings stay, the aliases come after them.
	FcConfig* config = FcConfigGetCurrent();
	return config && FcConfigParseAndLoad(config, (const FcChar8*) path.c_str(), FcTrue);
}

void FontAliases::LoadOnce()
{
	static std::once_flag loaded;
	std::call_once(loaded, [] {
		// Without the file the two names fall to fontconfig's default face:
		// the controls stay readable.
		std::string path = FindFile();
		if (!path.empty())
			Load(path);
	});
}

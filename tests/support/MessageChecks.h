#pragma once

#include "ReadText.h"

#include <cstdlib>
#include <string>

// What python's e-mail package reads in the message file: the check that
// what the program writes is read as meant by another program.
inline std::string DecodedByPython(const std::string& path)
{
	const char* top = getenv("TARNWICK_SOURCE_DIR");
	return CommandOutput("/usr/bin/python3 '" + std::string(top ? top : ".") + "/tests/support/decode-message.py' '" +
	                     path + "'");
}

// The header of an article as a reader gets it: its first line, without
// folding; "(none)" when it has no such header.
inline std::string ArticleHeader(const std::string& article, const std::string& name)
{
	std::string headers = article.substr(0, article.find("\n\n") + 1);
	std::string start = name + ": ";
	for (size_t at = 0; at < headers.size();) {
		size_t end = headers.find('\n', at);
		if (headers.compare(at, start.size(), start) == 0)
			return headers.substr(at + start.size(), end - at - start.size());
		at = end + 1;
	}
	return "(none)";
}

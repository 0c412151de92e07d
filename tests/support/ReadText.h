#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string ReadWhole(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// What a shell command printed on its standard output; empty when it
// could not be run.
inline std::string CommandOutput(const std::string& command)
{
	std::string output;
	if (FILE* pipe = popen(command.c_str(), "r")) {
		char buffer[4096];
		size_t got;
		while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
			output.append(buffer, got);
		pclose(pipe);
	}
	return output;
}

#include "CommandLine.h"

#include <cstdio>

int main(int argc, char** argv)
{
	return CommandLine(argc, argv, stdout, stderr).Run();
}

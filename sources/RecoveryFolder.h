#pragma once

#include <string>
#include <vector>

// The copies of unsaved documents kept against a crash, in the user's
// recovery folder: each document's XML ("PID-N.xml") beside a note of what
// it is ("PID-N.info": its title on the first line, the file it came from
// on the second, empty for a new document). A running program holds the
// lock of "PID.lock", so the copies of a program that died can be told
// from those of one still running.
class RecoveryFolder {
public:
	struct Copy {
		std::string stem;  // the folder and "PID-N"
		std::string title;
		std::string original;
	};

	// Takes this process's lock; later calls do nothing. False when there
	// is no recovery folder or the lock can't be had.
	static bool Claim();
	// At the end of a run: gives up the lock, and removes the lock files
	// of programs that ended leaving no copies.
	static void Release();
	// A name for one document's copies, unique in this process.
	static std::string NewStem();
	// Writes the note, then the XML, each through a replacing write, so a
	// crash meanwhile leaves the previous copy whole. Raises OSException.
	static void Write(const std::string& stem, const std::string& title, const std::string& original,
	                  const std::string& xml);
	static void Remove(const std::string& stem);
	// Makes an orphaned copy this process's own, under a new stem, in one
	// step for each of its files: there is never a moment without it.
	static std::string TakeOver(const Copy& copy);
	// The copies of programs that have ended, oldest name first.
	static std::vector<Copy> Orphaned();
	static std::string XMLPath(const std::string& stem) { return stem + ".xml"; }
};

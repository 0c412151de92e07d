#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends. Tests never write anywhere else.
class TempFolder {
public:
	TempFolder();
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	const std::string& Path() const { return path; }
	std::string File(const std::string& name) const { return path + "/" + name; }
	void Write(const std::string& name, const std::string& contents) const;
	std::string Read(const std::string& name) const;

private:
	std::string path;
};

/*
 * Finds the e-mail address for a nickname in a folder of vCard files. EmailForNickname collects
 * and sorts the files, then hands each one's text to EmailInCards until an address comes back.
 * There the text is unfolded into logical lines, each is split into name, parameters and value,
 * and what has been seen of the current card is kept from BEGIN to END. Nothing is cached, so each
 * lookup reads the folder again, and an empty string means that no address was found.
 */
#include "VCardContacts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text)
{
	// Only ASCII letters change; the bytes of UTF-8 letters stay as they are, so accented letters
	// still differ by case.
	for (char& c : text) {
		if (c >= 'A' && c <= 'Z')
			c = (char) (c - 'A' + 'a');
	}
	return text;
}

std::string Trimmed(const std::string& text)
{
	size_t start = text.find_first_not_of(" \t\r\n");
	if (start == std::string::npos)
		return std::string();
	size_t end = text.find_last_not_of(" \t\r\n");
	return text.substr(start, end - start + 1);
}

// The logical lines of the text: a line that starts with a blank or a tab
// continues the one before (the blank is dropped).
std::vector<std::string> Unfolded(const std::string& text)
{
	std::vector<std::string> lines;
	std::stringstream in(text);
	std::string line;
	while (std::getline(in, line)) {
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		// "NICKNAME:An" followed by " nie" gives "NICKNAME:Annie". Only one blank goes, as any
		// further ones belong to the value.
		if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty())
			lines.back() += line.substr(1);
		else
			lines.push_back(line);
	}
	return lines;
}

struct Property {
	std::string name;        // upper-case, without a group prefix
	std::string parameters;  // lower-case, as written
	std::string value;
};

Property Split(const std::string& line)
{
	Property property;
	// The colon that ends the name and parameters is the first outside quotes.
	size_t colon = std::string::npos;
	bool quoted = false;
	for (size_t i = 0; i < line.size(); ++i) {
		if (line[i] == '"')
			quoted = !quoted;
		else if (line[i] == ':' && !quoted) {
			colon = i;
			break;
		}
	}
	// Without a colon the name stays empty, which matches no property, so the caller passes over
	// the line.
	if (colon == std::string::npos)
		return property;
	std::string head = line.substr(0, colon);
	property.value = line.substr(colon + 1);
	size_t semicolon = head.find(';');
	std::string name = head.substr(0, semicolon);
	if (semicolon != std::string::npos)
		property.parameters = Lower(head.substr(semicolon + 1));
	// "item1.EMAIL": the group goes.
	size_t dot = name.rfind('.');
	if (dot != std::string::npos)
		name = name.substr(dot + 1);
	for (char& c : name) {
		if (c >= 'a' && c <= 'z')
			c = (char) (c - 'a' + 'A');
	}
	property.name = name;
	return property;
}

// "pref" in a TYPE list (vCard 3) or PREF=1 (vCard 4).
bool IsPreferred(const std::string& parameters)
{
	// Semicolons at both ends and in place of commas let whole words be matched: "type=work,pref"
	// becomes ";type=work;pref;" and counts, while "pref=10" doesn't pass for "pref=1".
	std::string text = ";" + parameters + ";";
	for (char& c : text) {
		if (c == ',')
			c = ';';
	}
	return text.find(";pref;") != std::string::npos || text.find("=pref;") != std::string::npos ||
	       text.find(";pref=1;") != std::string::npos;
}

// A NICKNAME holds a list separated by commas ("\," is a comma of a name).
bool NicknameMatches(const std::string& value, const std::string& wanted)
{
	std::string piece;
	// The loop runs one step past the text so that the last piece is compared too. The wanted name
	// must already be trimmed and in lower case, as EmailInCards passes it.
	for (size_t i = 0; i <= value.size(); ++i) {
		if (i == value.size() || value[i] == ',') {
			if (Lower(Trimmed(piece)) == wanted)
				return true;
			piece.clear();
		}
		else if (value[i] == '\\' && i + 1 < value.size()) {
			piece += value[++i];
		}
		else {
			piece += value[i];
		}
	}
	return false;
}

}  // namespace

std::string VCardContacts::DefaultFolder()
{
	const char* data = getenv("XDG_DATA_HOME");
	std::string base;
	if (data && data[0] == '/')
		base = data;
	else if (const char* home = getenv("HOME"))
		base = std::string(home) + "/.local/share";
	return base.empty() ? std::string() : base + "/contacts/";
}

VCardContacts::VCardContacts(std::string folder) : folder(std::move(folder))
{
}

std::string VCardContacts::EmailInCards(const std::string& text, const std::string& nickname)
{
	std::string wanted = Lower(Trimmed(nickname));
	// An empty name has to stop here, or it would match an empty piece of any NICKNAME list.
	if (wanted.empty())
		return std::string();
	bool inCard = false, matches = false;
	std::string first, preferred;
	for (const std::string& line : Unfolded(text)) {
		Property property = Split(line);
		std::string value = Trimmed(property.value);
		if (property.name == "BEGIN" && Lower(value) == "vcard") {
			inCard = true;
			matches = false;
			first.clear();
			preferred.clear();
		}
		else if (property.name == "END" && Lower(value) == "vcard") {
			// The choice waits for END because NICKNAME may come after EMAIL. A matching card
			// without an address doesn't end the search, and a card cut off before its END is
			// never used.
			if (inCard && matches && !(preferred.empty() && first.empty()))
				return preferred.empty() ? first : preferred;
			inCard = false;
		}
		else if (inCard && property.name == "NICKNAME") {
			matches = matches || NicknameMatches(value, wanted);
		}
		else if (inCard && property.name == "EMAIL" && !value.empty()) {
			if (value.compare(0, 7, "mailto:") == 0)
				value = value.substr(7);
			if (first.empty())
				first = value;
			// The first preferred address wins over the card's first address, wherever it stands
			// in the card.
			if (preferred.empty() && IsPreferred(property.parameters))
				preferred = value;
		}
	}
	return std::string();
}

std::string VCardContacts::EmailForNickname(const std::string& nickname) const
{
	std::error_code failed;
	if (folder.empty() || !fs::is_directory(folder, failed))
		return std::string();
	// Files in a fixed order, so the same nickname always gives the same card.
	std::vector<fs::path> files;
	// With the error_code forms a folder that can't be read raises no filesystem exception; when a
	// step fails, the walk ends and the files found so far are still searched.
	for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, failed), end;
	     !failed && it != end; it.increment(failed)) {
		if (it->is_regular_file(failed) && Lower(it->path().extension().string()) == ".vcf")
			files.push_back(it->path());
	}
	std::sort(files.begin(), files.end());
	for (const fs::path& file : files) {
		std::ifstream in(file, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		std::string email = EmailInCards(text.str(), nickname);
		if (!email.empty())
			return email;
	}
	return std::string();
}

/*
 * Turns the text of a small key file into an account: a name, an address and two commands already
 * split into words. Read loads the file and hands its text to Parse, which goes through it line by
 * line and at the end passes each command to SplitCommand. A missing file goes through Parse as
 * empty text, so the default commands apply then too. A command that can't be split comes out with
 * no words, which is what callers test for.
 */
#include "MailAccount.h"

#include "System.h"

#include <fstream>
#include <sstream>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

std::string Trimmed(const std::string& text)
{
	size_t start = text.find_first_not_of(" \t\r\n");
	if (start == std::string::npos)
		return std::string();
	size_t end = text.find_last_not_of(" \t\r\n");
	return text.substr(start, end - start + 1);
}

// The escapes of a key file's values: \s \n \t \r \\.
std::string Unescaped(const std::string& value)
{
	std::string result;
	for (size_t i = 0; i < value.size(); ++i) {
		// A backslash that ends the value has nothing to escape and is kept as it is.
		if (value[i] != '\\' || i + 1 == value.size()) {
			result += value[i];
			continue;
		}
		char next = value[++i];
		switch (next) {
			case 's':
				result += ' ';
				break;
			case 'n':
				result += '\n';
				break;
			case 't':
				result += '\t';
				break;
			case 'r':
				result += '\r';
				break;
			default:
				result += next;
				break;
		}
	}
	return result;
}

// A value must not bring a line break into a header or an argument.
std::string OneLine(const std::string& value)
{
	std::string result;
	for (char c : value)
		result += (c == '\n' || c == '\r') ? ' ' : c;
	return Trimmed(result);
}

}  // namespace

std::string MailAccount::FilePath()
{
	String folder = System::SettingsDirectory();
	return std::string(folder.data(), folder.length()) + fileName;
}

std::string MailAccount::NotConfiguredText()
{
	return "You need to configure your email.\n\nWrite your name, your address and, if not \"" +
	       std::string(defaultSendCommand) + "\", the command that sends mail into " + FilePath() +
	       ", for example:\n\n[Account]\nName=Ada Lovelace\nAddress=ada@example.org\nSendCommand=" + defaultSendCommand;
}

MailAccount MailAccount::Read()
{
	std::ifstream in(FilePath());
	if (!in)
		return Parse(std::string());
	std::stringstream text;
	text << in.rdbuf();
	return Parse(text.str());
}

MailAccount MailAccount::Parse(const std::string& text)
{
	MailAccount account;
	std::string send = defaultSendCommand;
	std::string post = defaultPostCommand;
	std::stringstream lines(text);
	std::string line;
	bool inAccount = false;
	while (std::getline(lines, line)) {
		std::string trimmed = Trimmed(line);
		if (trimmed.empty() || trimmed[0] == '#')
			continue;
		if (trimmed[0] == '[') {
			// Only this exact spelling opens the section; any other heading closes it, and keys
			// before the first heading are skipped.
			inAccount = trimmed == "[Account]";
			continue;
		}
		size_t equals = trimmed.find('=');
		if (!inAccount || equals == std::string::npos)
			continue;
		std::string key = Trimmed(trimmed.substr(0, equals));
		// Unescaping follows the first trim and OneLine comes last, so an escaped line break turns
		// into a blank and escaped blanks at the ends go too: "\sAda\nL" becomes "Ada L".
		std::string value = OneLine(Unescaped(Trimmed(trimmed.substr(equals + 1))));
		if (key == "Name")
			account.fullName = value;
		else if (key == "Address")
			account.address = value;
		else if (key == "SendCommand" && !value.empty())
			send = value;
		else if (key == "PostCommand" && !value.empty())
			post = value;
	}
	if (!SplitCommand(send, &account.sendCommand))
		account.sendCommand.clear();
	if (!SplitCommand(post, &account.postCommand))
		account.postCommand.clear();
	return account;
}

bool MailAccount::SplitCommand(const std::string& line, std::vector<std::string>* words)
{
	words->clear();
	std::string word;
	bool inWord = false;
	// Holds the open quote character, or 0 outside quotes. Single quotes take a backslash
	// literally; in double quotes it escapes the next character.
	char quote = 0;
	for (size_t i = 0; i < line.size(); ++i) {
		char c = line[i];
		if (quote) {
			if (c == quote)
				quote = 0;
			else if (c == '\\' && quote == '"' && i + 1 < line.size())
				word += line[++i];
			else
				word += c;
			continue;
		}
		if (c == ' ' || c == '\t') {
			if (inWord)
				words->push_back(word);
			word.clear();
			inWord = false;
			continue;
		}
		// Set before quotes are looked at, so that '' counts as an empty word: a '' b gives three
		// words.
		inWord = true;
		if (c == '\'' || c == '"')
			quote = c;
		else if (c == '\\' && i + 1 < line.size())
			word += line[++i];
		else
			word += c;
	}
	if (quote)
		return false;
	if (inWord)
		words->push_back(word);
	return !words->empty();
}

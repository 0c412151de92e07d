#include "MimeDecoder.h"

#include "HtmlText.h"

#include <gmime/gmime.h>

#include <cstring>
#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

void InitializeOnce()
{
	static std::once_flag once;
	std::call_once(once, [] { g_mime_init(); });
}

bool IsASCII(const std::string& text)
{
	for (unsigned char c : text) {
		if (c >= 0x80)
			return false;
	}
	return true;
}

std::string Lower(const char* text)
{
	std::string lower(text ? text : "");
	for (char& c : lower)
		c = (char) g_ascii_tolower(c);
	return lower;
}

bool IsSingleByteLabel(const std::string& charset)
{
	return charset.empty() || charset == "us-ascii" || charset == "ascii" || charset.rfind("iso-8859-", 0) == 0 ||
	       charset.rfind("iso8859-", 0) == 0 || charset == "latin1" || charset.rfind("windows-125", 0) == 0 ||
	       charset.rfind("cp125", 0) == 0;
}

bool Convert(const std::string& bytes, const char* charset, std::string* text)
{
	gsize written = 0;
	GError* error = nullptr;
	gchar* converted = g_convert(bytes.data(), (gssize) bytes.size(), "UTF-8", g_mime_charset_iconv_name(charset),
	                             nullptr, &written, &error);
	if (!converted) {
		g_clear_error(&error);
		return false;
	}
	text->assign(converted, written);
	g_free(converted);
	return true;
}

// Control characters other than tabs and line breaks would only confuse
// the text; NUL would end it.
std::string Printable(std::string text)
{
	for (char& c : text) {
		if ((unsigned char) c < 0x20 && c != '\t' && c != '\n' && c != '\r')
			c = ' ';
	}
	return text;
}

// A header value on one line.
std::string OneLine(const char* value)
{
	std::string line;
	for (const char* p = value ? value : ""; *p; ++p) {
		unsigned char c = (unsigned char) *p;
		if (c == '\r' || c == '\n' || c == '\t' || c < 0x20)
			line += ' ';
		else
			line += (char) c;
	}
	return line;
}

// "Content-Type: text" without a subtype: plain text to its sender, and to
// any reader, though GMime takes it for data.
bool IsBareText(GMimeObject* object)
{
	const char* value = g_mime_object_get_header(object, "Content-Type");
	if (!value)
		return false;
	while (*value == ' ' || *value == '\t')
		++value;
	if (g_ascii_strncasecmp(value, "text", 4) != 0)
		return false;
	value += 4;
	while (*value == ' ' || *value == '\t')
		++value;
	return *value == 0 || *value == ';';
}

// Printable ASCII but the colon (RFC 5322); anything else is no header.
bool IsFieldName(const std::string& name)
{
	for (unsigned char c : name) {
		if (c <= 0x20 || c >= 0x7F || c == ':')
			return false;
	}
	return !name.empty();
}

std::string PartBytes(GMimePart* part)
{
	GMimeDataWrapper* content = g_mime_part_get_content(part);
	if (!content)
		return std::string();
	GMimeStream* stream = g_mime_stream_mem_new();
	g_mime_data_wrapper_write_to_stream(content, stream);
	GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
	std::string bytes(reinterpret_cast<const char*>(array->data), array->len);
	g_object_unref(stream);
	return bytes;
}

std::string Describe(GMimeObject* object)
{
	GMimeContentType* type = g_mime_object_get_content_type(object);
	char* mimeType = type ? g_mime_content_type_get_mime_type(type) : nullptr;
	std::string typeText = mimeType ? mimeType : "application/octet-stream";
	g_free(mimeType);
	std::string name;
	if (GMIME_IS_PART(object))
		name = OneLine(g_mime_part_get_filename(GMIME_PART(object)));
	if (name.empty())
		name = "unnamed";
	return "Attachment: " + name + " (" + typeText + ")";
}

std::string TextInUTF8(const std::string& bytes, const std::string& givenCharset)
{
	std::string charset = Lower(givenCharset.c_str());
	if (IsASCII(bytes))
		return bytes;
	bool validUTF8 = g_utf8_validate(bytes.data(), (gssize) bytes.size(), nullptr);
	// Text sent as UTF-8 under a single-byte label is common, and reads as
	// nonsense in that charset; the reverse cannot be valid UTF-8 by chance.
	if (validUTF8 && (IsSingleByteLabel(charset) || charset == "utf-8" || charset == "utf8"))
		return bytes;
	std::string text;
	// ISO-8859-1 is what windows-1252 extends: what senders mean by it.
	if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset.empty())
		charset = "windows-1252";
	if (charset != "utf-8" && charset != "utf8" && Convert(bytes, charset.c_str(), &text))
		return text;
	if (Convert(bytes, "windows-1252", &text))
		return text;
	Convert(bytes, "iso-8859-1", &text);
	return text;
}

// GMime's caches (of charset names, of converters) and the converters
// glibc loads are not safe to share between threads: windows that open
// messages at the same time take turns. Opening a message is rare enough.
std::mutex& GMimeLock()
{
	static std::mutex lock;
	return lock;
}

// What a message reader shows of a body, gathered part by part.
class BodyText {
public:
	void Add(GMimeObject* object)
	{
		// GMime itself stops nesting parts some hundreds deep; this only
		// makes sure that no input can take the stack.
		if (depth >= mostDepth)
			return;
		++depth;
		AddPart(object);
		--depth;
	}

	std::string Text() const { return text; }

private:
	static constexpr int mostDepth = 2048;

	void AddPart(GMimeObject* object)
	{
		if (GMIME_IS_MULTIPART(object)) {
			GMimeMultipart* multipart = GMIME_MULTIPART(object);
			GMimeContentType* type = g_mime_object_get_content_type(object);
			const char* subtype = type ? g_mime_content_type_get_media_subtype(type) : nullptr;
			int count = g_mime_multipart_get_count(multipart);
			if (subtype && g_ascii_strcasecmp(subtype, "alternative") == 0 && count > 0) {
				Add(ChosenAlternative(multipart));
				return;
			}
			for (int i = 0; i < count; ++i)
				Add(g_mime_multipart_get_part(multipart, i));
			// Without the parts its boundary promised, what it holds is text
			// before the first boundary: better shown than lost.
			if (count == 0) {
				const char* prologue = g_mime_multipart_get_prologue(multipart);
				if (prologue)
					Paragraph(TextInUTF8(prologue, ""));
			}
			return;
		}
		if (GMIME_IS_MESSAGE_PART(object)) {
			// A forwarded message: its own headers, then its body.
			GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
			if (!message) {
				Paragraph(Describe(object));
				return;
			}
			std::string headers = "Forwarded message:";
			for (const char* name : {"From", "Subject", "Date"}) {
				const char* value = g_mime_object_get_header(GMIME_OBJECT(message), name);
				if (value)
					headers += std::string("\n") + name + ": " + TextInUTF8(OneLine(value), "");
			}
			Paragraph(headers);
			if (GMimeObject* body = g_mime_message_get_mime_part(message))
				Add(body);
			return;
		}
		if (!GMIME_IS_PART(object))
			return;
		GMimePart* part = GMIME_PART(object);
		GMimeContentType* type = g_mime_object_get_content_type(object);
		bool text = (type && g_mime_content_type_is_type(type, "text", "*")) || IsBareText(object);
		bool html = type && g_mime_content_type_is_type(type, "text", "html");
		if (!text || g_mime_part_is_attachment(part)) {
			Paragraph(Describe(object));
			return;
		}
		std::string charset = Lower(g_mime_object_get_content_type_parameter(object, "charset"));
		std::string decoded = TextInUTF8(PartBytes(part), charset);
		Paragraph(html ? HtmlText::Convert(decoded) : decoded);
	}

	// The plain text, else the HTML, else the last that is anything at all.
	static GMimeObject* ChosenAlternative(GMimeMultipart* multipart)
	{
		int count = g_mime_multipart_get_count(multipart);
		GMimeObject* html = nullptr;
		for (int i = 0; i < count; ++i) {
			GMimeObject* part = g_mime_multipart_get_part(multipart, i);
			GMimeContentType* type = g_mime_object_get_content_type(part);
			if (type && g_mime_content_type_is_type(type, "text", "plain"))
				return part;
			if (!html && type && g_mime_content_type_is_type(type, "text", "html"))
				html = part;
			if (!html && GMIME_IS_MULTIPART(part))
				html = part;
		}
		return html ? html : g_mime_multipart_get_part(multipart, count - 1);
	}

	void Paragraph(const std::string& paragraph)
	{
		if (paragraph.empty())
			return;
		if (!text.empty()) {
			if (text.back() != '\n')
				text += '\n';
			text += '\n';
		}
		text += Printable(paragraph);
	}

	std::string text;
	int depth = 0;
};

}  // namespace

std::string MimeDecoder::ToUTF8(const std::string& bytes, const std::string& charset)
{
	InitializeOnce();
	std::lock_guard<std::mutex> hold(GMimeLock());
	return TextInUTF8(bytes, charset);
}

bool MimeDecoder::Decode(const std::string& raw, std::string* text)
{
	InitializeOnce();
	std::lock_guard<std::mutex> hold(GMimeLock());
	GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.data(), raw.size());
	GMimeParser* parser = g_mime_parser_new_with_stream(stream);
	GMimeParserOptions* options = g_mime_parser_options_new();
	const char* fallbacks[] = {"UTF-8", "windows-1252", nullptr};
	g_mime_parser_options_set_fallback_charsets(options, fallbacks);
	g_mime_parser_options_set_rfc2047_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
	g_mime_parser_options_set_parameter_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
	GMimeMessage* message = g_mime_parser_construct_message(parser, options);
	bool read = message != nullptr;
	if (message) {
		std::string out;
		GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
		int count = headers ? g_mime_header_list_get_count(headers) : 0;
		for (int i = 0; i < count; ++i) {
			GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
			std::string name = OneLine(g_mime_header_get_name(header));
			if (!IsFieldName(name))
				continue;
			char* value = g_mime_utils_header_decode_text(options, g_mime_header_get_raw_value(header));
			std::string decoded = OneLine(value);
			g_free(value);
			if (!g_utf8_validate(decoded.data(), (gssize) decoded.size(), nullptr))
				decoded = TextInUTF8(decoded, "windows-1252");
			size_t start = decoded.find_first_not_of(' ');
			size_t end = decoded.find_last_not_of(' ');
			out += name + ": " + (start == std::string::npos ? std::string() : decoded.substr(start, end + 1 - start)) +
			       "\n";
		}
		out += "\n";
		BodyText body;
		if (GMimeObject* part = g_mime_message_get_mime_part(message))
			body.Add(part);
		out += body.Text();
		if (!out.empty() && out.back() != '\n')
			out += '\n';
		*text = out;
		g_object_unref(message);
	}
	g_mime_parser_options_free(options);
	g_object_unref(parser);
	g_object_unref(stream);
	return read;
}

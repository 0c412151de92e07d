/*
 * Moves files to the trash and guesses MIME types through GIO, handing failures back as errno
 * values or an empty string. Nothing is kept between calls: the GIO objects a call obtains are
 * released before it returns.
 */
#include "DesktopFiles.h"

#include <cerrno>
#include <gio/gio.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

int ErrnoOf(const GError* error)
{
	// Error codes are unique only within their domain, so a missing error or one from another
	// domain becomes EIO instead of being read as a G_IO_ERROR code.
	if (!error || error->domain != G_IO_ERROR)
		return EIO;
	switch (error->code) {
		case G_IO_ERROR_NOT_FOUND:
			return ENOENT;
		case G_IO_ERROR_PERMISSION_DENIED:
			return EACCES;
		case G_IO_ERROR_NOT_SUPPORTED:
			return ENOTSUP;
		case G_IO_ERROR_EXISTS:
			return EEXIST;
		case G_IO_ERROR_IS_DIRECTORY:
			return EISDIR;
		case G_IO_ERROR_NO_SPACE:
			return ENOSPC;
		case G_IO_ERROR_READ_ONLY:
			return EROFS;
		case G_IO_ERROR_FILENAME_TOO_LONG:
			return ENAMETOOLONG;
		default:
			return EIO;
	}
}

}  // namespace

DesktopFiles::TrashResult DesktopFiles::Trash(const std::string& path, int* errorCode)
{
	GFile* file = g_file_new_for_path(path.c_str());
	GError* error = nullptr;
	bool trashed = g_file_trash(file, nullptr, &error);
	g_object_unref(file);
	if (trashed)
		return Trashed;
	*errorCode = ErrnoOf(error);
	// No trash on that volume (and none may be made there).
	TrashResult result = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED) ? NoTrash : Failed;
	g_clear_error(&error);
	return result;
}

std::string DesktopFiles::GuessMimeType(const std::string& path)
{
	GFile* file = g_file_new_for_path(path.c_str());
	GFileInfo* info =
		g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
	g_object_unref(file);
	std::string type;
	// A file that can't be queried leaves info null, so the caller gets the same empty string as
	// for an unknown type.
	if (info) {
		if (const char* content = g_file_info_get_content_type(info)) {
			gchar* mime = g_content_type_get_mime_type(content);
			if (mime)
				type = mime;
			g_free(mime);
		}
		g_object_unref(info);
	}
	return type;
}

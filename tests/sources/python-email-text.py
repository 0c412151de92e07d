#!/usr/bin/env python3
"""Prints what python's e-mail package reads in each message named, a line
for each, fields apart by tabs: the file, the decoded subject, the words of
the text a reader shows (inline text parts but HTML, the plain
part of an alternative), and the names of the attachments. Without file names: the
test messages of python's own test suite. Messages with HTML or a
forwarded message in them, and those python cannot read, are left out."""
import email
import glob
import os
import email.policy
import sys


def text_parts(part, out):
    if part.get_content_type() == 'message/rfc822':
        out['other'] = True
        return
    if part.get_content_maintype() == 'multipart' and not part.is_multipart():
        out['other'] = True  # a multipart whose parts python could not find
        return
    if part.is_multipart():
        children = list(part.iter_parts())
        if part.get_content_subtype() == 'alternative' and children:
            plain = [c for c in children if c.get_content_type() == 'text/plain']
            chosen = plain[0] if plain else children[-1]
            text_parts(chosen, out)
            return
        for child in children:
            text_parts(child, out)
        return
    if part.get_content_maintype() == 'text' and part.get_content_subtype() != 'html' \
            and not part.is_attachment():
        out['words'] += part.get_content().split()
    elif part.get_content_type() == 'text/html' and not part.is_attachment():
        out['other'] = True
    else:
        out['attachments'].append(part.get_filename() or 'unnamed')


def suite_messages():
    try:
        import test
        folders = [os.path.dirname(test.__file__)]
    except ImportError:
        folders = []
    folders += sorted(glob.glob('/usr/lib/python3*/test'))
    for folder in folders:
        found = sorted(glob.glob(os.path.join(folder, 'test_email', 'data', 'msg_*.txt')))
        if found:
            return found
    return []


for path in sys.argv[1:] or suite_messages():
    with open(path, 'rb') as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    result = {'file': path, 'words': [], 'attachments': [], 'other': False}
    try:
        result['subject'] = ' '.join(str(message.get('subject', '')).split())
        text_parts(message, result)
    except Exception:
        continue
    if result['other']:
        continue
    print('\t'.join([path, result['subject'], ' '.join(result['words']), ' '.join(result['attachments'])]))

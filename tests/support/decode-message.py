#!/usr/bin/env python3
"""Reads a message as received (the file named) with python's e-mail package
and prints what it decodes: the sender, the subject, the thread headers, the body's
charset and transfer encoding, each on a line of its own, then a line
"Body:" and the body's text."""
import email
import email.policy
import sys

with open(sys.argv[1], 'rb') as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
print('From:', message['from'])
print('Subject:', message['subject'])
print('In-Reply-To:', message['in-reply-to'])
print('References:', message['references'])
print('Charset:', message.get_content_charset())
print('Transfer-Encoding:', message['content-transfer-encoding'])
print('Body:')
sys.stdout.write(message.get_content())

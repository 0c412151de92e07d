#!/usr/bin/env python3
"""Writes XHTML documents that push layout and drawing to their limits, for
tarnwick_layout_bench, --render and replay scripts:

  word.xhtml      a paragraph ending in one word of 200,000 letters
  wideword.xhtml  a word of 200,000 "W": over three million pixels wide
  nobreak.xhtml   a line of 100,000 glyphs (words joined by full stops)
  preline.xhtml   a <pre> line of 50,000 words and the blanks between them
  table.xhtml     a table of a million cells (500,000 rows of two): about
                  11.5 million pixels high, past cairo's 2^23

    bench/make-huge-documents.py DIR
"""
import os
import random
import sys

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Huge</title></head><body>\n')
TAIL = '</body></html>\n'


def words(rng, count, letters):
    return [''.join(rng.choice(letters) for _ in range(rng.randint(1, 6))) for _ in range(count)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(1)

    def write(name, body):
        with open(os.path.join(folder, name), 'w', encoding='utf-8') as out:
            out.write(HEAD + body + TAIL)

    letters = 'abcdefghijklmnopqrstuvwxyz'
    long_word = ''.join(rng.choice(letters) for _ in range(200000))
    write('word.xhtml', '<p>Second paragraph.</p>\n<p>Before ' + long_word + '</p>\n')
    write('wideword.xhtml', '<p>Before ' + 'W' * 200000 + ' after</p>\n<p>Second paragraph.</p>\n')
    write('nobreak.xhtml', '<p>' + '.'.join(words(rng, 50000, 'abcdefgh')) + '</p>\n<p>After.</p>\n')
    write('preline.xhtml', '<pre>' + ' '.join(words(rng, 50000, 'abcdefgh')) + '</pre>\n<p>After.</p>\n')
    rows = ''.join('<tr><td>r%d</td><td>c%d</td></tr>\n' % (row, row) for row in range(500000))
    write('table.xhtml', '<table>\n' + rows + '</table>\n<p>The end.</p>\n')


if __name__ == '__main__':
    main()

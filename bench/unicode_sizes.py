#!/usr/bin/env python3
"""What the glyph catalogue adds to a document: the prolog of a document with Unicode input
against one without, and the page bodies of Latin text read as UTF-8 against the same text
in a code page.

    bench/unicode_sizes.py QUILLET [--mb N] [--work DIR]

The text is the languages corpus (make_corpus --languages, beside QUILLET in bench/): its
lines that code page 850 holds (Western European languages) and those that code page 852
holds (Central European ones), each written once as UTF-8 and once in its code page. Every
document is printed with QUILLET_CODEPAGE set to that code page, and once more with the
default code page 437 for the UTF-8 text. The prolog is everything before the first
"%%Page:", the page bodies everything from there to "%%Trailer".
"""

import argparse
import os
import subprocess
import sys
import tempfile


def document_parts(path):
    with open(path, "rb") as f:
        doc = f.read()
    first = doc.index(b"%%Page:")
    trailer = doc.rindex(b"%%Trailer")
    return first, trailer - first


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quillet")
    parser.add_argument("--mb", type=float, default=5)
    parser.add_argument("--work", default=tempfile.gettempdir())
    args = parser.parse_args()
    make_corpus = os.path.join(os.path.dirname(os.path.abspath(args.quillet)), "bench",
                               "make_corpus")
    os.makedirs(args.work, exist_ok=True)
    corpus = os.path.join(args.work, "languages.txt")
    subprocess.run([make_corpus, "--languages", f"{int(args.mb * 1000000)}", corpus, "1"],
                   check=True)
    with open(corpus, encoding="utf-8") as f:
        lines = f.read().split("\n")

    def quillet(path, code_page):
        out = path + f".{code_page}.ps"
        env = dict(os.environ, QUILLET_CODEPAGE=str(code_page))
        subprocess.run([args.quillet, "-q", "-z32767", "-o" + out, path], env=env, check=True,
                       stderr=subprocess.DEVNULL)
        return document_parts(out)

    plain_prolog = None
    print("| text | code page | prolog, code page input | prolog, UTF-8 input | "
          "page bodies, code page input | page bodies, UTF-8 input | bodies grow by |")
    print("|---|---|---|---|---|---|---|")
    for code_page in (850, 852):
        kept = []
        for line in lines:
            try:
                line.encode(f"cp{code_page}")
            except UnicodeEncodeError:
                continue
            if any(ord(c) > 127 for c in line):
                kept.append(line)
        text = "\n".join(kept) + "\n"
        utf8 = os.path.join(args.work, f"latin-{code_page}.utf8.txt")
        bytes_ = os.path.join(args.work, f"latin-{code_page}.cp.txt")
        with open(utf8, "w", encoding="utf-8") as f:
            f.write(text)
        with open(bytes_, "wb") as f:
            f.write(text.encode(f"cp{code_page}"))
        cp_prolog, cp_body = quillet(bytes_, code_page)
        u_prolog, u_body = quillet(utf8, code_page)
        plain_prolog = plain_prolog or cp_prolog
        print(f"| {len(kept)} lines | {code_page} | {cp_prolog} | {u_prolog} | {cp_body} | "
              f"{u_body} | {100 * (u_body - cp_body) / cp_body:+.1f} % |")
        d_prolog, d_body = quillet(utf8, 437)
        print(f"| the same, UTF-8 | 437 | - | {d_prolog} | {cp_body} | {d_body} | "
              f"{100 * (d_body - cp_body) / cp_body:+.1f} % |")
    print(f"\nThe catalogue adds {u_prolog - cp_prolog} bytes to the prolog "
          f"({(u_prolog - cp_prolog) / 1024:.1f} KB).", file=sys.stderr)


if __name__ == "__main__":
    main()

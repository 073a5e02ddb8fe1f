#!/usr/bin/env python3
"""Peer: PyMuPDF writes the benchmark's text watermark (rotated, translucent, with the page
number) onto every page and saves with compression.  Usage: fitz_insert_text.py IN OUT"""
import sys

import fitz

SIZE, ANGLE, OPACITY = 60, 45, 0.5

src, out = sys.argv[1], sys.argv[2]
doc = fitz.open(src)
font = fitz.Font("helv")
for page in doc:
    text = f"CONFIDENTIAL {page.number + 1}"
    width = font.text_length(text, fontsize=SIZE)
    rect = page.rect
    centre = fitz.Point((rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2)
    start = fitz.Point(centre.x - width / 2, centre.y + SIZE * 0.35)
    page.insert_text(start, text, fontsize=SIZE, fontname="helv", color=(0, 0, 1),
                     fill_opacity=OPACITY, morph=(centre, fitz.Matrix(ANGLE)))
doc.save(out, deflate=True)

"""The benchmark's text watermark as the PyMuPDF peers draw it: rotated, translucent, with the page
number, on every page."""
import fitz

SIZE, ANGLE, OPACITY = 60, 45, 0.5


def stamp_every_page(doc):
    font = fitz.Font("helv")
    for page in doc:
        text = f"CONFIDENTIAL {page.number + 1}"
        width = font.text_length(text, fontsize=SIZE)
        rect = page.rect
        centre = fitz.Point((rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2)
        start = fitz.Point(centre.x - width / 2, centre.y + SIZE * 0.35)
        page.insert_text(start, text, fontsize=SIZE, fontname="helv", color=(0, 0, 1),
                         fill_opacity=OPACITY, morph=(centre, fitz.Matrix(ANGLE)))

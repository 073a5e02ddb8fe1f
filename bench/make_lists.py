#!/usr/bin/env python3
"""Writes the benchmark's watermark lists (*.wlis) into a folder.

Each section holds the entry keys and only the kind keys that differ from a new record: the reader
fills every missing key with the new-record value.  File paths are absolute because the lists and
the files they point at are generated together.
"""
import argparse
import os

BLUE = 16711680  # 0x00BBGGRR
RED = 255
TEXT = "CONFIDENTIAL %PageNumber%"


def fmt(value):
    if isinstance(value, float):
        return "%0.5f" % value
    return str(value)


def text_wm(name, **extra):
    keys = dict(Name=name, Text=TEXT, TextShow=TEXT, Font="Helvetica", StandardFont=1, EmFont=0,
                CharSize=60, CharClr=BLUE, EffectOp=50, Rotation=45, FixOrFit=1, Position=3)
    keys.update(extra)
    return (0, "Text", "TextWM", keys)


def subset_text_wm(name):
    return text_wm(name, Font="DejaVu Sans", StandardFont=0, EmFont=1)


def datetime_wm(name):
    return (1, "Dynamic", "DateTimeWM",
            dict(Name=name, Text="printed {MM-dd-yy}", Font="Helvetica", CharSize=10, CharClr=RED,
                 Position=0, PTop=36.0, PBottom=36.0, PLeft=36.0, PRight=36.0, Percentage=0,
                 Top=0.5, Bottom=0.5, Left=0.5, Right=0.5, Units=0))


def image_wm(name, image):
    return (2, "Image", "ImageWM",
            dict(Name=name, ImgPath=image, PWidth=216.0, PHeight=144.0, Width=3.0, Height=2.0, Units=0,
                 Fit=0, Stretch=0, Position=6, EffOpacity=50, Rotation=15))


def pdf_wm(name, stamp):
    # Stretched over the whole page, as an overlay tool puts it.
    margins = dict(PTop=0.0, PBottom=0.0, PLeft=0.0, PRight=0.0, Top=0.0, Bottom=0.0, Left=0.0, Right=0.0)
    return (3, "PDF", "PDFWM",
            dict(Name=name, Path=stamp, Password="", PageCount=1, arrRange0="1,", arrRangeLine=1,
                 RangeSel=1, Range="1", EffOpacity=100, Fit=0, Stretch=1, **margins))


def shape_wm(name):
    return (4, "Shape", "ShapeWM",
            dict(Name=name, Type=1, Fit=1, Stretch=0, EffOpacity=40, Rotation=0, FillClr=RED, FillMode=0,
                 LineClr=BLUE, LineWeight=3, ArcRadius=0.2, Position=3))


def write_list(path, entries):
    lines = ["[Main]", f"FileCount={len(entries)}", ""]
    for i, (kind, word, prefix, keys) in enumerate(entries):
        lines += [f"[WatermarkList{i}]", f"WMType={kind}", f"WMstrType={word}", "WMOnCheck=1",
                  f"WMName={keys['Name']}", "WMThumPath="]
        lines += [f"{prefix}{key}={fmt(value)}" for key, value in keys.items()]
        lines.append("")
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
    os.replace(tmp, path)


def write_all(out, image, stamp):
    image = os.path.abspath(image)
    stamp = os.path.abspath(stamp)
    os.makedirs(out, exist_ok=True)
    lists = {
        "text-standard": [text_wm("Text standard font")],
        "text-subset": [subset_text_wm("Text subset font")],
        "image": [image_wm("Picture", image)],
        "pdf-page": [pdf_wm("Stamp page", stamp)],
        "all-five": [text_wm("Text standard font"), datetime_wm("Printed date"), image_wm("Picture", image),
                     pdf_wm("Stamp page", stamp), shape_wm("Frame")],
    }
    for name, entries in lists.items():
        write_list(os.path.join(out, name + ".wlis"), entries)
    return sorted(lists)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--image", required=True)
    ap.add_argument("--stamp", required=True)
    args = ap.parse_args()
    print("lists: " + ", ".join(write_all(args.out, args.image, args.stamp)))


if __name__ == "__main__":
    main()

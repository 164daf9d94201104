"""Writing content JSON the way the content generators lay it out: short
arrays and small objects on one line, object trees indented."""
import json
import os


def compact(value, indent=0):
    """JSON with short arrays and small objects on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        inline = json.dumps(value, ensure_ascii=False)
        if len(inline) <= 110 and "children" not in value:
            return inline
        items = [f'{pad}  {json.dumps(k)}: {compact(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        inline = json.dumps(value, ensure_ascii=False)
        if len(inline) <= 110 and not any(isinstance(v, dict) and "children" in v for v in value):
            return inline
        items = [pad + "  " + compact(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def write(out, path, tree):
    full = os.path.join(out, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(compact(tree) + "\n")

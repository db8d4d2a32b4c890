"""Checks the folders of src/ and host/ against the layer rule in scripts/layer-rule.txt."""

#!/usr/bin/env bash
# Records Wine's answers to the Direct3D 8 probe again: record-answers.sh for that contract
# alone.
exec bash "$(dirname "$0")/record-answers.sh" d3d8

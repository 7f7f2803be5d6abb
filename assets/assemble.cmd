@echo off
rem Rebuilds the water shaders from the sources in this folder with d3d8asm.exe,
rem into the folder above it, where d3d8water.dll reads them (dist\ as built, or
rem the game's folder when this folder sits in it):
rem   testVS.vsh gives ..\testVS.vso, and each testPS*.psh the .pso of its name.
rem Change a source, run this file, start the game. On an error d3d8asm names the
rem file, line and column, and that compiled file stays as it was.
rem One file by hand:  d3d8asm.exe testPS_night.psh ..\testPS_night.pso
setlocal
cd /d "%~dp0"
set failed=0
for %%f in (*.vsh) do (
  d3d8asm.exe "%%f" "..\%%~nf.vso"
  if errorlevel 1 set failed=1
)
for %%f in (*.psh) do (
  d3d8asm.exe "%%f" "..\%%~nf.pso"
  if errorlevel 1 set failed=1
)
if %failed%==1 (
  echo Some shaders were not rebuilt: see the errors above.
  exit /b 1
)
echo The water shaders are rebuilt in the folder above this one.
exit /b 0
